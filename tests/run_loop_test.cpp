// The run loop's order with a stand-in toolkit: start-up steps, counting and the readout.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bead_fixture.hpp"
#include "sweep.hpp"
#include "form1.hpp"
#include "pass_clock.hpp"
#include "pass_slice.hpp"

namespace korvelin {
namespace {

// Leaves Form_Load's endless loop, in place of ending the process.
struct ProgramEnded {};

// A toolkit whose pump runs a script: what to do in pass N.
class StandInToolkit final : public Toolkit {
public:
    std::vector<std::string> calls;
    std::vector<std::string> captions;
    std::function<void(int pass, FormEvents& form)> onPump;
    std::function<std::string()> onShow = [] { return std::string("show"); };
    int passes = 0;

    void Show() override { calls.push_back(onShow()); }
    void SetCaption(const std::string& text) override { captions.push_back(text); }
    void PumpWhatIsDue(FormEvents& form) override {
        ++passes;
        onPump(passes, form);
    }
    void HandOverRunLoop(PassLoop& /*loop*/) override { calls.emplace_back("hand over"); }
    [[noreturn]] void EndProgram() override { throw ProgramEnded{}; }
};

void Close(FormEvents& form) {
    std::int16_t Cancel = 0;
    form.Form_Unload(Cancel);
}

TEST(RunLoop, ShowsFirstThenSweepsBeforeEveryPump) {
    StandInToolkit toolkit;
    SpriteStore Image1 = testing::StartingRing();
    Form1 form(toolkit, Image1);
    // The hold is already cleared, and nothing swept, when the window shows.
    toolkit.onShow = [&] {
        return "show, hold " + std::to_string(form.Drag().DragIndexNo) + ", bead 0 at " +
               std::to_string(Image1(0).Left());
    };
    toolkit.onPump = [&](int pass, FormEvents& events) {
        toolkit.calls.push_back("pump " + std::to_string(pass) + " bead 0 at " + std::to_string(Image1(0).Left()));
        EXPECT_EQ(form.Drag().DragIndexNo, NoBead);
        if (pass == 2) {
            Close(events);
        }
    };
    EXPECT_THROW(form.Form_Load(), ProgramEnded);
    // The platform may take the loop over once the window shows; then one sweep before each pump.
    SpriteStore reference = testing::StartingRing();
    std::vector<std::string> expected{"show, hold -1, bead 0 at 810.000000", "hand over"};
    for (int pass = 1; pass <= 2; ++pass) {
        MoveObjects(reference, NoBead);
        expected.push_back("pump " + std::to_string(pass) + " bead 0 at " + std::to_string(reference(0).Left()));
    }
    EXPECT_EQ(toolkit.calls, expected);
    EXPECT_TRUE(toolkit.captions.empty());
}

TEST(RunLoop, ATickInsideAPassCountsThatPassTowardTheNextReadout) {
    StandInToolkit toolkit;
    SpriteStore Image1 = testing::StartingRing();
    Form1 form(toolkit, Image1);
    toolkit.onPump = [&](int pass, FormEvents& events) {
        if (pass == 5 || pass == 8 || pass == 9) {
            events.Timer1_Timer();
            EXPECT_EQ(form.FrameCount(), 0);
        }
        if (pass == 10) {
            Close(events);
        }
    };
    EXPECT_THROW(form.Form_Load(), ProgramEnded);
    // Passes 1-4 complete before the tick in pass 5; pass 5's own increment comes after.
    EXPECT_EQ(toolkit.captions,
              (std::vector<std::string>{"Korvelin - 4 fps", "Korvelin - 3 fps", "Korvelin - 1 fps"}));
    // Pass 9 completed after its tick; pass 10 ended inside its pump, uncounted.
    EXPECT_EQ(form.FrameCount(), 1);
}

TEST(RunLoop, CloseEndsTheProgramAlsoWhileABeadIsHeld) {
    StandInToolkit toolkit;
    SpriteStore Image1 = testing::StartingRing();
    Form1 form(toolkit, Image1);
    toolkit.onPump = [&](int pass, FormEvents& events) {
        if (pass == 1) {
            events.Image1_MouseDown(5, LeftButton, 0, 100.0F, 100.0F);
        }
        if (pass == 3) {
            Close(events);
            ADD_FAILURE() << "the close returned";
        }
    };
    EXPECT_THROW(form.Form_Load(), ProgramEnded);
    EXPECT_EQ(form.Drag().DragIndexNo, 5);
    EXPECT_EQ(toolkit.passes, 3);
}

// A toolkit whose pump, like the SDL toolkit's in a page, takes its time from a pass clock, lowers the input flag
// it drains, and lets the passes with the flag down and no read due skip it.
class FlaggedToolkit final : public Toolkit {
public:
    PassClock clock;
    std::atomic<bool> inputWaits{false};
    std::uint64_t nowMs = 0;
    int pumps = 0;

    FlaggedToolkit() { SkipIdlePumps(clock, inputWaits); }
    void Show() override {}
    void SetCaption(const std::string& /*text*/) override {}
    void HandOverRunLoop(PassLoop& /*loop*/) override {}
    [[noreturn]] void EndProgram() override { throw ProgramEnded{}; }

protected:
    void PumpWhatIsDue(FormEvents& /*form*/) override {
        ++pumps;
        static_cast<void>(clock.Now([this] { return nowMs; }));
        inputWaits = false;
    }
};

TEST(RunLoop, PassesWithNothingDueSkipThePumpAndStillCountAndInputIsPumpedInTheNextPass) {
    FlaggedToolkit toolkit;
    SpriteStore Image1 = testing::StartingRing();
    Form1 form(toolkit, Image1);
    form.StartUp();
    // A thousand passes a millisecond: the clock comes to read every 250 or so.
    for (std::uint64_t ms = 0; ms < 40; ++ms) {
        toolkit.nowMs = ms;
        for (int pass = 0; pass < 1000; ++pass) {
            form.RunPass();
        }
    }
    ASSERT_GT(toolkit.clock.PassesPerRead(), 100U);
    while (!toolkit.clock.JustRead()) {
        form.RunPass();
    }
    const int pumps = toolkit.pumps;
    const std::int32_t counted = form.FrameCount();
    for (int pass = 0; pass < 50; ++pass) {
        form.RunPass();
    }
    EXPECT_EQ(toolkit.pumps, pumps);
    EXPECT_EQ(form.FrameCount(), counted + 50);
    // Input queued between two passes is the next pass's to pump, read of the clock due or not.
    toolkit.inputWaits = true;
    form.RunPass();
    EXPECT_EQ(toolkit.pumps, pumps + 1);
    form.RunPass();
    EXPECT_EQ(toolkit.pumps, pumps + 1);
    EXPECT_EQ(form.FrameCount(), counted + 52);
}

// The time for the slices, ms on the steady clock.
double SteadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A browser page runs the passes in slices: whole passes, each counted, until the slice's time is spent.
TEST(RunLoop, ASliceRunsCountedPassesUntilItsTimeIsSpent) {
    StandInToolkit toolkit;
    SpriteStore Image1 = testing::StartingRing();
    Form1 form(toolkit, Image1);
    PassSlices slices(SteadyMs);
    PassClock clock;
    // The pump takes its time from the passes' clock, through the slices' reads, as the toolkit's does.
    toolkit.onPump = [&](int /*pass*/, FormEvents& /*form*/) {
        static_cast<void>(clock.Now([&] { return slices.ReadWholeMs(); }));
    };
    form.StartUp();

    // A slice with no time left still runs passes, each a sweep and a pump.
    slices.Run(form, clock, 0.0);
    ASSERT_GE(toolkit.passes, 1);
    EXPECT_EQ(form.FrameCount(), toolkit.passes);
    SpriteStore reference = testing::StartingRing();
    for (int pass = 0; pass < toolkit.passes; ++pass) {
        MoveObjects(reference, NoBead);
    }
    EXPECT_TRUE(Image1.SamePlacesAs(reference));

    const double began = SteadyMs();
    slices.Run(form, clock, 20.0);
    EXPECT_GE(SteadyMs() - began, 20.0);
    EXPECT_GT(toolkit.passes, 2);
    EXPECT_EQ(form.FrameCount(), toolkit.passes);
}

}  // namespace
}  // namespace korvelin
