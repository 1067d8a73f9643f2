// End-to-end checks that a release the window never saw still ends the hold: no bead follows a hovering pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "bead_finder.hpp"
#include "korvelin_run.hpp"
#include "other_window.hpp"
#include "ring_at_rest.hpp"
#include "ring_fixture.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

// Where the held bead is carried before the interruption: straight up from the ring, in free space.
constexpr PixelPoint CarriedBy{0, -60};

enum class ReleasePlace {
    AboveTheWindow,  // clear of the window and of its title bar, where no release reaches the window
    WhereCarried,    // where the bead was carried to, over the window or where it was
    OverTheWindow,   // over the window, away from where the bead was carried to
};

// The client pixel of a release place; it may lie outside the window.
PixelPoint ClientPixelOf(ReleasePlace place) {
    const PixelPoint carried = Plus(KorvelinRun::MiddleOfRestingBead(3), CarriedBy);
    switch (place) {
    case ReleasePlace::AboveTheWindow:
        return {ClientWidth / 2, -150};
    case ReleasePlace::WhereCarried:
        return carried;
    case ReleasePlace::OverTheWindow:
        return Plus(carried, {40, -30});
    }
    return carried;
}

// What happens to a run between the press that starts a hold and the hover that follows its release.
struct Interruption {
    const char* name;
    bool windowManager;
    // Takes the window's capture away (or, for the control, only the focus) while the bead is held.
    std::function<void(KorvelinRun&, std::unique_ptr<OtherWindow>&)> interrupt;
    // Where the button goes up.
    ReleasePlace releaseAt;
    // Brings the window back, once the button is up.
    std::function<void(KorvelinRun&)> resume;
    // The button the hold is made with: each release missed is told to SDL as that button's.
    unsigned int button = Button1;
};

void PrintTo(const Interruption& row, std::ostream* out) { *out << row.name; }

// Another window takes the focus, as a user's click on another application or a window manager's shortcut does.
void FocusAnotherWindow(KorvelinRun& run, std::unique_ptr<OtherWindow>& other) {
    constexpr int Width = 200;
    constexpr int Height = 150;
    const std::optional<PixelPoint> place = PlaceBeside(ClientGeometry(run.Connection(), run.WindowId()), Width,
                                                        Height, 60);
    ASSERT_TRUE(place.has_value()) << "no room beside korvelin for another window";
    other = std::make_unique<OtherWindow>(run.Connection(), *place, Width, Height);
    ASSERT_TRUE(WaitUntil(3000ms, [&] { return ShowsOnScreen(run.Connection(), other->WindowId()); }))
        << "the other window did not show";
    FocusWindow(run.Connection(), other->WindowId());
    ASSERT_TRUE(WaitUntil(3000ms, [&] { return FocusedWindow(run.Connection()) == other->WindowId(); }))
        << "the other window did not take the focus";
    // SDL learns of it at a pump, which shows nowhere outside the process.
    ASSERT_TRUE(run.WaitForCatchUp()) << "korvelin did not catch up with the focus taken from it";
}

void WaitUntilHidden(KorvelinRun& run) {
    ASSERT_TRUE(WaitUntil(3000ms, [&] { return !ShowsOnScreen(run.Connection(), run.WindowId()); }))
        << "the window did not go from the screen";
    ASSERT_TRUE(run.WaitForCatchUp()) << "korvelin did not catch up with its window hidden";
}

void Minimise(KorvelinRun& run, std::unique_ptr<OtherWindow>& /*other*/) {
    XIconifyWindow(run.Connection(), run.WindowId(), DefaultScreen(run.Connection()));
    XSync(run.Connection(), False);
    WaitUntilHidden(run);
}

// Another client unmaps the window, as a pager or a script can.
void Unmap(KorvelinRun& run, std::unique_ptr<OtherWindow>& /*other*/) {
    XUnmapWindow(run.Connection(), run.WindowId());
    XSync(run.Connection(), False);
    WaitUntilHidden(run);
}

void MapAgain(KorvelinRun& run) {
    XMapWindow(run.Connection(), run.WindowId());
    XSync(run.Connection(), False);
    ASSERT_TRUE(WaitUntil(3000ms, [&] { return ShowsOnScreen(run.Connection(), run.WindowId()); }))
        << "the window did not come back";
    ASSERT_TRUE(run.WaitForCatchUp()) << "korvelin did not catch up with its window back";
}

void NothingToResume(KorvelinRun& /*run*/) {}

const Interruption Interruptions[] = {
    {"FocusTakenReleasedOutside", true, FocusAnotherWindow, ReleasePlace::AboveTheWindow, NothingToResume},
    {"FocusTakenReleasedOutsideWithTheMiddleButton", true, FocusAnotherWindow, ReleasePlace::AboveTheWindow,
     NothingToResume, Button2},
    {"FocusTakenReleasedOutsideWithTheRightButton", true, FocusAnotherWindow, ReleasePlace::AboveTheWindow,
     NothingToResume, Button3},
    {"MinimisedReleasedWhileHidden", true, Minimise, ReleasePlace::WhereCarried, MapAgain},
    {"UnmappedWithoutAWindowManagerReleasedWhileHidden", false, Unmap, ReleasePlace::WhereCarried, MapAgain},
    // The control: the focus goes, but the button goes up over the window, which sees it.
    {"FocusTakenReleasedInside", true, FocusAnotherWindow, ReleasePlace::OverTheWindow, NothingToResume},
};

class MissedRelease : public RingAtRest, public ::testing::WithParamInterface<Interruption> {
protected:
    void SetUp() override {
        if (GetParam().windowManager) {
            server_.StartWindowManager();
        }
        RingAtRest::SetUp();
    }
};

TEST_P(MissedRelease, TheHoldEndsAndAHoveringPointerMovesNoBead) {
    const Interruption& row = GetParam();
    KorvelinRun& run = *run_;
    run.PressAndCarry(KorvelinRun::MiddleOfRestingBead(3), CarriedBy, row.button);
    Image shot;
    ASSERT_TRUE(run.WaitForShot(shot, 2000ms, [&](const Image& s) {
        return BeadVisibleIn(s, Plus(RestBox(3), CarriedBy));
    })) << "bead 3 did not come to the pointer";

    std::unique_ptr<OtherWindow> other;
    row.interrupt(run, other);
    ASSERT_FALSE(HasFatalFailure());
    run.PointAt(ClientPixelOf(row.releaseAt));
    run.Release(row.button);
    row.resume(run);
    ASSERT_FALSE(HasFatalFailure());

    // The ring settles with the bead let go wherever it was; then the pointer crosses the window with no button
    // down, over the beads and between them.
    Image settled;
    ASSERT_TRUE(run.WaitForStill(settled)) << "the ring did not settle after the release";
    SavePng(settled, std::string(E2E_ARTIFACT_DIR) + "/missed_release_" + row.name + "_settled.png");
    const PixelPoint hover[] = {{369, 100}, {369, 180}, {300, 250}, {450, 250}, {369, 330}, {100, 100}, {640, 420}};
    for (const PixelPoint at : hover) {
        run.PointAt(at);
        // A hand's pace, the moves apart; the program is waited for below.
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(run.WaitForCatchUp()) << "korvelin did not catch up with the hover";
    int differing = 0;
    Image after = run.Shot();
    SavePng(after, std::string(E2E_ARTIFACT_DIR) + "/missed_release_" + row.name + "_hovered.png");
    EXPECT_TRUE(SameInCommonPart(settled, after, &differing))
        << differing << " pixels changed while the pointer hovered with no button down: a bead followed it; stderr:\n"
        << run.Process().Stderr();

    // The hold is over for SDL as for the program: a fresh press of the same button carries the leftmost bead
    // further left, where nothing blocks it.
    const std::vector<PixelPoint> beads = FindBeads(after, picture_);
    ASSERT_FALSE(beads.empty()) << "no bead in sight after the hover";
    const PixelPoint leftmost = *std::min_element(beads.begin(), beads.end(),
                                                  [](PixelPoint a, PixelPoint b) { return a.x < b.x; });
    ASSERT_GE(leftmost.x, 60) << "the leftmost bead " << Describe(leftmost) << " has no room to its left";
    const PixelPoint grab = Plus(leftmost, {BeadPixels / 2, BeadPixels / 2});
    const PixelPoint lift{-50, 0};
    run.PressAndCarry(grab, lift);
    const bool lifted = run.WaitForShot(shot, 2000ms, [&](const Image& s) {
        return FindBeadNear(FindBeads(s, picture_), Plus(leftmost, lift), 1).has_value();
    });
    run.Release(Button1);
    EXPECT_TRUE(lifted) << "a fresh press at " << Describe(grab) << " carried no bead to "
                        << Describe(Plus(leftmost, lift));
}

INSTANTIATE_TEST_SUITE_P(Cases, MissedRelease, ::testing::ValuesIn(Interruptions),
                         [](const ::testing::TestParamInfo<Interruption>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace korvelin::e2e
