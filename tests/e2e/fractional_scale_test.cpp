// The window at the fractional scales desktops offer (125%, 150%, 175%), at a scale too large for the screen and at an
// absurd one; on X11 from Xft.dpi, and, built for the Windows program under wine, from LogPixels.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bead_finder.hpp"
#include "korvelin_run.hpp"
#include "program_under_test.hpp"
#include "ring_at_rest.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

// Where the program draws a sprite at (left, top) twips at `scale`, by the one rule from twips to the screen.
PixelPoint ScreenBox(float left, float top, double scale) {
    return PixelPoint{ScreenPixelsOf(left, scale), ScreenPixelsOf(top, scale)};
}

struct ScaleCase {
    const char* name;
    int dpi;
};

void PrintTo(const ScaleCase& row, std::ostream* out) { *out << row.name; }

// The program on a screen large enough for the window at the row's Xft.dpi, the ring at rest.
class AtFractionalScale : public ::testing::TestWithParam<ScaleCase> {
protected:
    void SetUp() override {
        const std::string dpi = std::to_string(GetParam().dpi);
        server_.SetResources("Xft.dpi:\t" + dpi + "\n");
        run_.emplace(ProgramUnderTest(), server_, std::vector<std::string>{"KORVELIN_WINE_DPI=" + dpi});
        ASSERT_TRUE(run_->Ready()) << "no window; stderr:\n" << run_->Process().Stderr();
        ASSERT_TRUE(run_->WaitForStill(rest_)) << "the ring did not come to rest";
        SavePng(rest_, std::string(E2E_ARTIFACT_DIR) + "/fractional_" + GetParam().name + ".png");
    }

    double Scale() const { return GetParam().dpi / 96.0; }

    XServer server_{2560, 2048};
    std::optional<KorvelinRun> run_;
    Image rest_;
};

TEST_P(AtFractionalScale, TheClientAreaIsTheScaledSizeRounded) {
    const Rect client = run_->Client();
    EXPECT_EQ(client.width, static_cast<int>(std::lround(ClientWidth * Scale())));
    EXPECT_EQ(client.height, static_cast<int>(std::lround(ClientHeight * Scale())));
}

// Every bead is drawn from its design at its size there, each at the pixel the one rule gives its place: the ring
// is the scale times as large as at 96 dpi, and sharp.
TEST_P(AtFractionalScale, EveryBeadIsTheDesignAtItsSizeWhereTheRuleSaysTheRingScaleTimesAsLarge) {
    const std::vector<PixelPoint> found = FindBeads(rest_, DesignedBead(Scale()));
    EXPECT_EQ(found.size(), RestPlaces().size()) << Describe(found);
    for (const RestPlace& place : RestPlaces()) {
        const PixelPoint expected = ScreenBox(place.left, place.top, Scale());
        EXPECT_TRUE(FindBeadNear(found, expected, 0).has_value())
            << "bead " << place.index << " not at " << Describe(expected) << "; found " << Describe(found);
    }
    // The beads at 96 dpi's size are nowhere: the picture is not the small one on a larger window.
    EXPECT_TRUE(FindBeads(rest_, DesignedBead(1.0)).empty());
}

// A pointer pixel is 15 / s twips: k screen pixels carry the bead 15 k / s twips.
TEST_P(AtFractionalScale, ADragOfKScreenPixelsMovesTheBeadFifteenKOverSTwips) {
    constexpr int Bead = 7;
    constexpr int K = 90;
    const RestPlace& place = RestPlaces()[Bead];
    const Rect client = run_->Client();
    const PixelPoint box = ScreenBox(place.left, place.top, Scale());
    const int half = ScreenPixelsOf(static_cast<float>(SpriteStore::SpriteSize), Scale()) / 2;
    ASSERT_TRUE(run_->Focus()) << "korvelin did not catch up with the focus";
    run_->PointerTo(client.x + box.x + half, client.y + box.y + half);
    run_->Press(1);
    for (int step = 1; step <= K; ++step) {
        run_->PointerTo(client.x + box.x + half, client.y + box.y + half + step);
        // A hand's pace, a pixel a millisecond: the look below waits for the program.
        std::this_thread::sleep_for(1ms);
    }
    const auto expectedTop = static_cast<float>(place.top + 15.0 * K / Scale());
    const PixelPoint expected = ScreenBox(place.left, expectedTop, Scale());
    Image shot;
    const bool there = WaitUntil(3000ms, [&] {
        shot = run_->Shot();
        return FindBeadNear(FindBeads(shot, DesignedBead(Scale())), expected, 0).has_value();
    });
    run_->Release(1);
    EXPECT_TRUE(there) << "bead " << Bead << " not at " << Describe(expected) << "; found "
                       << Describe(FindBeads(shot, DesignedBead(Scale())));
}

INSTANTIATE_TEST_SUITE_P(Scales, AtFractionalScale,
                         ::testing::Values(ScaleCase{"OneAndAQuarter", 120}, ScaleCase{"OneAndAHalf", 144},
                                           ScaleCase{"OneAndThreeQuarters", 168}),
                         [](const ::testing::TestParamInfo<ScaleCase>& row) { return std::string(row.param.name); });

// GDK_SCALE asks for 100, LogPixels for 8 times 96 (8 at most is taken): the largest scale at which the window,
// with its frame, fits the screen is used, and the whole ring shows at it.
TEST(TooLargeScale, TheWindowTakesTheLargestScaleAtWhichItFitsTheScreenAndShowsTheWholeRing) {
    const XServer server;
    KorvelinRun run(ProgramUnderTest(), server, {"GDK_SCALE=100", "KORVELIN_WINE_DPI=768"});
    ASSERT_TRUE(run.Ready()) << "no window; stderr:\n" << run.Process().Stderr();
    const Rect client = run.Client();
    EXPECT_LE(client.x + client.width, server.Width());
    EXPECT_LE(client.y + client.height, server.Height());
    // The width is what limits it on this screen: it takes all of it that a frame leaves.
    EXPECT_GT(client.width, server.Width() - 40);
    const double scale = static_cast<double>(client.width) / ClientWidth;
    // The scale told from the width is off by less than half a pixel in 739: the height by less than one.
    EXPECT_NEAR(client.height, ClientHeight * scale, 1.0);
    Image rest;
    ASSERT_TRUE(run.WaitForStill(rest)) << "the ring did not come to rest";
    EXPECT_EQ(FindBeads(rest, DesignedBead(scale)).size(), RestPlaces().size());
}

// A DPI setting far beyond any screen's, 100000: Windows scales the frame's borders by it too, to more than the
// screen, and the window shows all the same, centred on the screen, the whole ring in it.
TEST(AbsurdScale, TheWindowShowsCentredOnTheScreenWithTheWholeRing) {
    XServer server;
    server.SetResources("Xft.dpi:\t100000\n");
    KorvelinRun run(ProgramUnderTest(), server, {"KORVELIN_WINE_DPI=100000"});
    ASSERT_TRUE(run.Ready()) << "no window; stderr:\n" << run.Process().Stderr();
    const Rect client = run.Client();
    EXPECT_GE(client.x, 0);
    EXPECT_GE(client.y, 0);
    EXPECT_LE(client.x + client.width, server.Width());
    EXPECT_LE(client.y + client.height, server.Height());
    // Twice the centre, so that an odd leftover pixel is no reason to fail.
    EXPECT_LE(std::abs(2 * client.x + client.width - server.Width()), 2) << client.x << "," << client.y;
    EXPECT_LE(std::abs(2 * client.y + client.height - server.Height()), 2) << client.x << "," << client.y;
    const double scale = static_cast<double>(client.width) / ClientWidth;
    Image rest;
    ASSERT_TRUE(run.WaitForStill(rest)) << "the ring did not come to rest";
    EXPECT_EQ(FindBeads(rest, DesignedBead(scale)).size(), RestPlaces().size()) << "at scale " << scale;
}

}  // namespace
}  // namespace korvelin::e2e
