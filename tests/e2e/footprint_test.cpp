// End-to-end checks of what the running program costs the machine: one thread, little memory, a very wide window,
// and a flood of pointer input that neither stops the run loop nor leaves memory behind.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "bead_finder.hpp"
#include "caption_watch.hpp"
#include "child_process.hpp"
#include "korvelin_run.hpp"
#include "pointer_flood.hpp"
#include "ring_at_rest.hpp"
#include "ring_fixture.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

// What /proc tells of the program, 0 where it tells nothing.
int Threads(pid_t pid) { return ThreadCount(pid).value_or(0); }
long ResidentKiBOf(pid_t pid) { return ResidentKiB(pid).value_or(0); }

class Footprint : public RingAtRest {};

TEST_F(Footprint, OneThreadAndUnderTwentyFourMebibytes) {
    // Under way: the window shows, the ring has settled and the caption counts.
    ASSERT_TRUE(run_->WaitForReadout(3000ms)) << run_->Caption();
    const pid_t pid = run_->Process().Pid();
    EXPECT_EQ(Threads(pid), 1) << "threads of the running program";
    const long resident = ResidentKiBOf(pid);
    EXPECT_GT(resident, 0);
    EXPECT_LT(resident, 24 * 1024) << "KiB resident";
}

TEST_F(Footprint, AWindowWiderThanSixteenThousandPixelsKeepsRunning) {
    constexpr int Wide = 16385;
    XResizeWindow(run_->Connection(), run_->WindowId(), Wide, static_cast<unsigned int>(ClientHeight));
    XSync(run_->Connection(), False);
    ASSERT_TRUE(WaitUntil(3000ms, [&] { return ClientGeometry(run_->Connection(), run_->WindowId()).width == Wide; }))
        << "the window did not take the width";
    // The run loop went on through its repaint of the wide window, and caught up.
    ASSERT_TRUE(run_->WaitForCatchUp()) << "no two readouts after the resize";
    EXPECT_FALSE(run_->Process().WaitForExit(0ms).has_value()) << "stderr:\n" << run_->Process().Stderr();
    EXPECT_EQ(Threads(run_->Process().Pid()), 1);
    // Back to its own size (the screen shows only part of so wide a window), the window shows the ring as before.
    XResizeWindow(run_->Connection(), run_->WindowId(), static_cast<unsigned int>(ClientWidth),
                  static_cast<unsigned int>(ClientHeight));
    XSync(run_->Connection(), False);
    Image shot;
    EXPECT_TRUE(run_->WaitForShot(shot, 3000ms, [](const Image& s) {
        return s.width == ClientWidth && AllBeadsAtRest(s);
    })) << "the ring is not in sight after the resizes";
}

// Why a flood of `sent` events of a kind over `length` was too slow to say anything of the program, with its figures;
// empty where it came at `leastASecond` or more.
std::string NoFlood(long sent, const char* kind, std::chrono::seconds length, long leastASecond,
                    const CaptionWatch& captions) {
    const long seconds = static_cast<long>(length.count());
    if (sent / seconds >= leastASecond) {
        return "";
    }
    std::ostringstream why;
    why << "the server took " << sent << " " << kind << " in " << seconds << " s, " << sent / seconds
        << " a second, under the " << leastASecond << " a second that make a flood; " << captions.Changes()
        << " renewals of the caption meanwhile, " << captions.LongestGapS() << " s apart at most";
    return why.str();
}

// A flood of moves with bead 3 held: its rate, how long it lasts, the longest the caption may go unrenewed
// meanwhile, by the server's clock, and the resident memory it may leave behind.
struct FloodCase {
    const char* name;
    double movesPerMillisecond;
    std::chrono::seconds length;
    double longestCaptionGapS;
    long leftBehindKiB;
};

// About sixty thousand moves a second, and twice that for longer, faster than the server takes them on a busy
// machine: the caption renews once a second all through either.
const FloodCase FloodCases[] = {
    {"SixtyAMillisecond", 60, 3s, 1.1, 4 * 1024},
    {"OneHundredTwentyAMillisecond", 120, 10s, 1.1, 16 * 1024},
};

void PrintTo(const FloodCase& floodCase, std::ostream* out) { *out << floodCase.name; }

class Flood : public RingAtRest, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(Flood, KeepsTheLoopGoingAndEveryMoveHandledAndLeavesNoMemoryBehind) {
    const FloodCase& floodCase = GetParam();
    ASSERT_TRUE(run_->WaitForReadout(3000ms)) << run_->Caption();
    const pid_t pid = run_->Process().Pid();
    const long before = ResidentKiBOf(pid);
    const Rect client = ClientGeometry(run_->Connection(), run_->WindowId());
    const PixelPoint press = KorvelinRun::MiddleOfRestingBead(3);
    const PixelPoint last = Plus(press, {0, -150});
    CaptionWatch captions(server_.DisplayName(), run_->WindowId());
    long moves = 0;
    {
        // Bead 3 held, moves back and forth above the ring from a connection of the flood's own; it ends at
        // `last` with the button still down.
        const PixelPoint pressOnRoot = Plus(press, {client.x, client.y});
        PointerFlood flood([&] { return XTestPointer(server_.DisplayName()); },
                           FloodPlan{Button1, pressOnRoot,
                                     [pressOnRoot](long n) {
                                         return Plus(pressOnRoot, {static_cast<int>(n % 40), -80});
                                     },
                                     floodCase.movesPerMillisecond, Plus(last, {client.x, client.y}), false});
        // The tick goes on meanwhile, once a second.
        captions.WatchUntil(std::chrono::steady_clock::now() + floodCase.length);
        flood.Stop();
        moves = flood.Moves();
    }
    // The claim is about input far faster than a hand brings: a mouse sends at most a few thousand moves a second
    // (docs/performance.md). A flood under ten times that, all a loaded two-core machine's server may take, is a
    // fast hand, which the carry tests are already, and the gap it leaves between renewals measures the machine,
    // not the program: then the case has nothing to say.
    constexpr long MeaningfulMovesASecond = 30000;
    if (const std::string why = NoFlood(moves, "moves", floodCase.length, MeaningfulMovesASecond, captions);
        !why.empty()) {
        GTEST_SKIP() << why;
    }
    EXPECT_GE(static_cast<long>(captions.Changes()), floodCase.length.count() - 1)
        << "the caption stopped renewing under the flood";
    EXPECT_LE(captions.LongestGapS(), floodCase.longestCaptionGapS)
        << "s between two renewals of the caption under the flood, by the server's clock; moves " << moves;
    // Every move was handled, in order: the bead ends under the last one, which came after the whole flood.
    Image shot;
    const PixelPoint lastBox = Plus(RestBox(3), PixelPoint{last.x - press.x, last.y - press.y});
    EXPECT_TRUE(run_->WaitForShot(shot, 3000ms, [&](const Image& s) { return BeadVisibleIn(s, lastBox); }))
        << "bead 3 is not under the last move at " << Describe(lastBox);
    run_->Release(Button1);
    ASSERT_TRUE(run_->WaitForCatchUp()) << "korvelin did not catch up with the release";
    const long after = ResidentKiBOf(pid);
    EXPECT_LT(after, before + floodCase.leftBehindKiB)
        << "KiB resident before the flood " << before << ", after " << after << ", moves " << moves;
}

INSTANTIATE_TEST_SUITE_P(Moves, Flood, ::testing::ValuesIn(FloodCases),
                         [](const ::testing::TestParamInfo<FloodCase>& paramInfo) { return paramInfo.param.name; });

// A flood of clicks, a press and its release each, as a stuck or chattering button or a macro tool sends them: on
// the background or on a bead, at the move floods' rates of events (a click is two). Each press and release is an
// event of its own, handled in order; the caption renews once a second through the flood and after it, and the flood
// leaves no memory behind.
struct ClickFloodCase {
    const char* name;
    unsigned int button;
    bool onABead;
    double clicksPerMillisecond;
    std::chrono::seconds length;
    // The memory the flood may leave behind, KiB.
    long leftBehindKiB;
};

void PrintTo(const ClickFloodCase& clickCase, std::ostream* out) { *out << clickCase.name; }

const ClickFloodCase ClickFloodCases[] = {
    {"OnTheBackgroundSixtyEventsAMillisecond", Button1, false, 30, 3s, 16 * 1024},
    {"OnABeadWithTheRightButtonSixtyEventsAMillisecond", Button3, true, 30, 3s, 16 * 1024},
    {"OnTheBackgroundOneHundredTwentyEventsAMillisecond", Button1, false, 60, 10s, 16 * 1024},
};

class ClickFlood : public RingAtRest, public ::testing::WithParamInterface<ClickFloodCase> {};

TEST_P(ClickFlood, KeepsTheCaptionTickingLeavesNoMemoryAndNoHoldBehind) {
    const ClickFloodCase& clickCase = GetParam();
    ASSERT_TRUE(run_->WaitForReadout(3000ms)) << run_->Caption();
    const pid_t pid = run_->Process().Pid();
    const long before = ResidentKiBOf(pid);
    const Rect client = ClientGeometry(run_->Connection(), run_->WindowId());
    // The middle of the window lies inside the ring, clear of every bead.
    const PixelPoint at = clickCase.onABead ? KorvelinRun::MiddleOfRestingBead(3) : PixelPoint{369, 255};
    CaptionWatch captions(server_.DisplayName(), run_->WindowId());
    long clicks = 0;
    long atTheEnd = 0;
    {
        PointerFlood flood([&] { return XTestPointer(server_.DisplayName()); },
                           FloodPlan{clickCase.button, Plus(at, {client.x, client.y}), nullptr,
                                     clickCase.clicksPerMillisecond, std::nullopt, true, FloodPlan::Kind::Clicks});
        captions.WatchUntil(std::chrono::steady_clock::now() + clickCase.length);
        atTheEnd = ResidentKiBOf(pid);
        flood.Stop();
        clicks = flood.Moves();
    }
    // As for moves: a flood under ten thousand clicks a second, twenty thousand events, measures the machine.
    constexpr long MeaningfulClicksASecond = 10000;
    if (const std::string why = NoFlood(clicks, "clicks", clickCase.length, MeaningfulClicksASecond, captions);
        !why.empty()) {
        GTEST_SKIP() << why;
    }
    EXPECT_GE(static_cast<long>(captions.Changes()), clickCase.length.count() - 1)
        << "the caption stopped renewing under the flood; clicks " << clicks;
    EXPECT_LE(captions.LongestGapS(), 1.1)
        << "s between two renewals of the caption under the flood, by the server's clock; clicks " << clicks;
    EXPECT_LT(atTheEnd, before + 48 * 1024)
        << "KiB resident before the flood " << before << ", at its end " << atTheEnd << ", clicks " << clicks;
    // Every click was taken by the time the caption renews twice after the flood; then a press and a carry hold
    // bead 3 as ever: no press or release of the flood was left over, or merged away, to end or start a hold.
    ASSERT_TRUE(run_->WaitForCatchUp()) << "korvelin did not catch up with the flood";
    // What Xlib's queue took during the flood goes back at the program's next look at it, at most a second on.
    long after = ResidentKiBOf(pid);
    EXPECT_TRUE(WaitUntil(3000ms, [&] { return (after = ResidentKiBOf(pid)) < before + clickCase.leftBehindKiB; }))
        << "KiB resident before the flood " << before << ", three seconds after it " << after;
    run_->PressAndCarry(KorvelinRun::MiddleOfRestingBead(3), {0, -60});
    Image shot;
    EXPECT_TRUE(run_->WaitForShot(shot, 3000ms, [](const Image& s) {
        return BeadVisibleIn(s, Plus(RestBox(3), {0, -60}));
    })) << "bead 3 did not follow the carry after the flood";
    run_->Release(Button1);
}

INSTANTIATE_TEST_SUITE_P(Clicks, ClickFlood, ::testing::ValuesIn(ClickFloodCases),
                         [](const ::testing::TestParamInfo<ClickFloodCase>& row) { return row.param.name; });

}  // namespace
}  // namespace korvelin::e2e
