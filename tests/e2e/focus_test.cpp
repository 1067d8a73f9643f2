// End-to-end checks of the focus and a hold: under a window manager the press that focuses the window already carries
// a bead, and a hold whose focus another window takes goes on.
#include <gtest/gtest.h>

#include <chrono>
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

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class FocusUnderWindowManager : public RingUnderWindowManager {};

TEST_F(FocusUnderWindowManager, TheFirstPressOnTheUnfocusedWindowCarriesTheBead) {
    Display* display = run_->Connection();
    const Rect korvelin = ClientGeometry(display, run_->WindowId());

    // Another window beside Korvelin's, with room between them for both frames; on whichever side the screen has
    // space, so that it covers no part of the window the screenshots read.
    constexpr int Width = 200;
    constexpr int Height = 150;
    constexpr int Gap = 60;
    const std::optional<PixelPoint> place = PlaceBeside(korvelin, Width, Height, Gap);
    ASSERT_TRUE(place.has_value()) << "no room on the screen beside korvelin at " << korvelin.x << ", " << korvelin.y;
    OtherWindow other(display, *place, Width, Height);
    ASSERT_TRUE(WaitUntil(3000ms, [&] { return ShowsOnScreen(display, other.WindowId()); }))
        << "the other window did not show";
    const Rect otherPlace = ClientGeometry(display, other.WindowId());
    ASSERT_FALSE(Overlap(otherPlace, korvelin))
        << "the other window at " << otherPlace.x << ", " << otherPlace.y << " lies over korvelin's";

    FocusWindow(display, other.WindowId());
    ASSERT_TRUE(WaitUntil(3000ms,
                          [&] {
                              return FocusedWindow(display) == other.WindowId() &&
                                     ActiveWindow(display) == other.WindowId();
                          }))
        << "the other window did not take the focus; focus " << FocusedWindow(display) << ", active "
        << ActiveWindow(display) << ", korvelin " << run_->WindowId();
    // SDL learns it lost the focus from the FocusOut at a pump, which shows nowhere outside the process: the wait
    // for rest catches up with the program between its looks, so by its end the FocusOut is taken.
    Image shot;
    ASSERT_TRUE(run_->WaitForRest(shot)) << "the ring is not at rest, or not in sight, with korvelin unfocused";

    // Grabbed off centre, so that a bead that merely jumped to the pointer would stand in the wrong place.
    const PixelPoint press = Plus(RestBox(3), PixelPoint{24, 10});
    const PixelPoint by{0, -120};
    const PixelPoint expected = Plus(RestBox(3), by);
    run_->PointAt(press);
    // Moving the pointer over it does not focus it: the press below is the one that does.
    ASSERT_NE(FocusedWindow(display), run_->WindowId()) << "korvelin took the focus before the press";
    ASSERT_NE(ActiveWindow(display), run_->WindowId()) << "korvelin became active before the press";
    run_->PressAndCarry(press, by);

    const bool carried = run_->WaitForShot(shot, 2000ms, [&](const Image& s) {
        return FindBeadNear(FindBeads(s, picture_), expected, 1).has_value();
    });
    SavePng(shot, E2E_ARTIFACT_DIR "/focus_first_press_carried.png");
    EXPECT_TRUE(carried) << "the press that focused korvelin carried no bead to " << Describe(expected) << "; "
                         << Describe(FindBeads(shot, picture_));
    EXPECT_FALSE(BeadVisibleIn(shot, RestBox(3))) << "bead 3 is still at its rest place";
    run_->Release(Button1);

    // The press did bring korvelin into focus, so it was indeed the focusing click that carried the bead.
    EXPECT_TRUE(WaitUntil(2000ms, [&] { return FocusedWindow(display) == run_->WindowId(); }))
        << "korvelin did not take the focus from the press; focus " << FocusedWindow(display);
}

// Under openbox, and with no window manager, where the focus moves only as the other application asks.
struct Desk {
    const char* name;
    bool windowManager;
};

void PrintTo(const Desk& desk, std::ostream* out) { *out << desk.name; }

const Desk Desks[] = {{"UnderOpenbox", true}, {"WithoutAWindowManager", false}};

class FocusTakenDuringAHold : public RingAtRest, public ::testing::WithParamInterface<Desk> {
protected:
    void SetUp() override {
        if (GetParam().windowManager) {
            server_.StartWindowManager();
        }
        RingAtRest::SetUp();
    }
};

// A hold whose focus another window takes: the bead goes on following the pointer, also once the pointer has left
// the window and come back with the button still down, as the display says it is.
TEST_P(FocusTakenDuringAHold, TheBeadStillFollowsThePointerOutOfTheWindowAndBack) {
    Display* display = run_->Connection();
    const Rect korvelin = ClientGeometry(display, run_->WindowId());
    const std::optional<PixelPoint> place = PlaceBeside(korvelin, 200, 150, 60);
    ASSERT_TRUE(place.has_value());
    OtherWindow other(display, *place, 200, 150);
    ASSERT_TRUE(WaitUntil(3000ms, [&] { return ShowsOnScreen(display, other.WindowId()); }));

    const PixelPoint press = Plus(RestBox(3), PixelPoint{16, 16});
    ASSERT_TRUE(run_->Focus()) << "korvelin did not catch up with the focus";
    run_->PressAndCarry(press, PixelPoint{0, -60});
    // The focus goes only once the hold shows, as it would under a hand. Under wine a press still queued when the
    // window regains the focus is reported where the pointer is by then, and that misses the bead.
    Image shot;
    ASSERT_TRUE(run_->WaitForShot(
        shot, 2000ms,
        [&](const Image& s) {
            return FindBeadNear(FindBeads(s, picture_), Plus(RestBox(3), PixelPoint{0, -60}), 1).has_value();
        }))
        << "the press carried no bead; " << Describe(FindBeads(shot, picture_));
    FocusWindow(display, other.WindowId());
    ASSERT_TRUE(WaitUntil(3000ms, [&] { return FocusedWindow(display) == other.WindowId(); }));
    ASSERT_TRUE(run_->WaitForCatchUp()) << "korvelin did not catch up with the focus taken from it";
    // Right by 50, then out of the window below its bottom edge, and back up to where the bead should end.
    PixelPoint at = Plus(press, PixelPoint{0, -60});
    const auto glide = [&](PixelPoint to) {
        while (at.x != to.x || at.y != to.y) {
            at.x += (to.x > at.x) - (to.x < at.x);
            at.y += (to.y > at.y) - (to.y < at.y);
            run_->PointAt(at);
            // A hand's pace, a pixel a millisecond: not a wait for the program, which the look below waits for.
            std::this_thread::sleep_for(1ms);
        }
    };
    glide(Plus(at, PixelPoint{50, 0}));
    glide(PixelPoint{at.x, korvelin.height + 40});
    glide(PixelPoint{at.x, press.y - 90});
    const PixelPoint expected = Plus(RestBox(3), PixelPoint{50, -90});
    const bool followed = run_->WaitForShot(shot, 2000ms, [&](const Image& s) {
        return FindBeadNear(FindBeads(s, picture_), expected, 1).has_value();
    });
    SavePng(shot, std::string(E2E_ARTIFACT_DIR) + "/focus_taken_hold_" + GetParam().name + ".png");
    run_->Release(Button1);
    EXPECT_TRUE(followed) << "the bead did not follow back to " << Describe(expected) << "; "
                          << Describe(FindBeads(shot, picture_));
}

INSTANTIATE_TEST_SUITE_P(Desks, FocusTakenDuringAHold, ::testing::ValuesIn(Desks),
                         [](const ::testing::TestParamInfo<Desk>& desk) { return std::string(desk.param.name); });

}  // namespace
}  // namespace korvelin::e2e
