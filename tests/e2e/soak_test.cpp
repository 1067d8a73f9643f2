// A minute of random drags through real pointer input: the caption keeps ticking, memory stays flat, no crash.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bead_finder.hpp"
#include "caption.hpp"
#include "caption_watch.hpp"
#include "child_process.hpp"
#include "korvelin_run.hpp"
#include "ring_at_rest.hpp"
#include "ring_fixture.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto SoakTime = 60s;
// The memory baseline is taken once start-up allocations (SDL's, the window surface's) are behind.
constexpr auto BaselineAt = 5s;
constexpr long MostGrowthKib = 1024;
// The caption is renewed every second; a window this long without a renewal means a missed tick.
constexpr std::uint64_t LongestCaptionGapMs = 1500;

unsigned int SeedOfThisRun() {
    if (const char* given = std::getenv("KORVELIN_SOAK_SEED"); given != nullptr) {
        return static_cast<unsigned int>(std::strtoul(given, nullptr, 10));
    }
    return std::random_device{}();
}

// One random drag: a press on a bead in sight (or anywhere in the window when none is), with a random button,
// a few moves anywhere on the screen, far outside the window too, and a release back over the window.
class RandomDrags {
public:
    RandomDrags(KorvelinRun& run, const BeadPicture& picture, unsigned int seed)
        : run_(run), picture_(picture), random_(seed) {}

    void DragOnce() {
        const std::vector<PixelPoint> beads = FindBeads(run_.Shot(), picture_);
        PixelPoint press{Between(0, ClientWidth - 1), Between(0, ClientHeight - 1)};
        if (!beads.empty()) {
            const PixelPoint box = beads[static_cast<std::size_t>(Between(0, static_cast<int>(beads.size()) - 1))];
            press = PixelPoint{box.x + BeadPixels / 2 + Between(-6, 6), box.y + BeadPixels / 2 + Between(-6, 6)};
        } else {
            ++blind_;
        }
        const auto button = static_cast<unsigned int>(Between(1, 3));
        run_.PointAt(press);
        PressButton(run_.Connection(), button);
        const Rect client = ClientGeometry(run_.Connection(), run_.WindowId());
        for (int move = Between(2, 8); move > 0; --move) {
            if (Between(0, 9) < 3) {
                // Anywhere on the screen, in client coordinates: mostly far outside the window.
                run_.PointAt(
                    PixelPoint{Between(0, ScreenWidth - 1) - client.x, Between(0, ScreenHeight - 1) - client.y});
            } else {
                run_.PointAt(PixelPoint{Between(-100, ClientWidth + 100), Between(-100, ClientHeight + 100)});
            }
            std::this_thread::sleep_for(Milliseconds(Between(2, 40)));
        }
        // The last moves go back over the middle of the window, and the bead is let go only once some of the
        // ring has followed it into sight (or a moment has passed): let go alone, the bead would be drawn off
        // after a ring left far outside, and the next drags would find nothing to grab.
        for (int move = 0; move < 3; ++move) {
            run_.PointAt(PixelPoint{Between(150, ClientWidth - 150), Between(120, ClientHeight - 120)});
            std::this_thread::sleep_for(Milliseconds(Between(2, 20)));
        }
        WaitUntil(Milliseconds(500), [this] { return FindBeads(run_.Shot(), picture_).size() >= 4; });
        ReleaseButton(run_.Connection(), button);
        std::this_thread::sleep_for(Milliseconds(Between(5, 60)));
        ++drags_;
    }

    int Drags() const { return drags_; }
    int Blind() const { return blind_; }

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    KorvelinRun& run_;
    const BeadPicture& picture_;
    std::mt19937 random_;
    int drags_ = 0;
    int blind_ = 0;
};

class Soak : public RingAtRest {};

TEST_F(Soak, AMinuteOfRandomDragsKeepsTheCaptionTickingAndTheMemoryFlat) {
    const unsigned int seed = SeedOfThisRun();
    std::printf("soak: seed %u (KORVELIN_SOAK_SEED=%u draws the same random numbers again)\n", seed, seed);
    RecordProperty("seed", std::to_string(seed));

    KorvelinRun& run = *run_;
    CaptionWatch captions(server_.DisplayName(), run.WindowId());
    // The watch runs from a first renewal on, so every gap after it is measured from a tick.
    ASSERT_TRUE(WaitUntil(3000ms, [&] {
        captions.TakeArrived();
        return captions.Changes() > 0;
    })) << "no caption renewal within three seconds of the start";

    RandomDrags drags(run, picture_, seed);
    std::optional<long> baseline;
    const auto start = Clock::now();
    while (Clock::now() - start < SoakTime) {
        drags.DragOnce();
        captions.TakeArrived();
        if (!baseline && Clock::now() - start >= BaselineAt) {
            baseline = ResidentKiB(run.Process().Pid());
        }
        ASSERT_FALSE(run.Process().WaitForExit(0ms).has_value())
            << "korvelin ended after " << drags.Drags() << " drags; stderr:\n"
            << run.Process().Stderr();
    }
    const std::optional<long> atEnd = ResidentKiB(run.Process().Pid());
    // One more renewal closes the last gap, so a tick missed at the very end shows too.
    const std::size_t seen = captions.Changes();
    WaitUntil(Milliseconds(LongestCaptionGapMs), [&] {
        captions.TakeArrived();
        return captions.Changes() > seen;
    });

    const std::size_t renewals = captions.Changes();
    const auto longestGap = static_cast<std::uint64_t>(captions.LongestGapS() * 1000 + 0.5);
    ASSERT_TRUE(baseline.has_value() && atEnd.has_value()) << "cannot read VmRSS of the program";
    const long growth = *atEnd - *baseline;
    std::printf("soak: %d drags (%d with no bead in sight), %zu caption renewals, longest gap %llu ms\n",
                drags.Drags(), drags.Blind(), renewals, static_cast<unsigned long long>(longestGap));
    std::printf("soak: VmRSS %ld KiB at %llds, %ld KiB at the end, growth %ld KiB\n", *baseline,
                static_cast<long long>(std::chrono::seconds(BaselineAt).count()), *atEnd, growth);

    EXPECT_FALSE(run.Process().WaitForExit(0ms).has_value()) << "stderr:\n" << run.Process().Stderr();
    EXPECT_GT(renewals, 55U) << "far fewer renewals than a minute of ticks";
    EXPECT_LE(longestGap, LongestCaptionGapMs);
    EXPECT_TRUE(renewals > seen) << "no renewal after the drags ended";
    EXPECT_TRUE(ReadoutCount(run.Caption()).has_value()) << run.Caption();
    EXPECT_LT(growth, MostGrowthKib);
    EXPECT_EQ(run.Process().Stderr(), "");
}

}  // namespace
}  // namespace korvelin::e2e
