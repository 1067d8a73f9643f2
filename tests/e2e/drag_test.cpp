// End-to-end checks of carrying beads with real pointer input: the grab point, followers, blocked places, outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bead_finder.hpp"
#include "constants.hpp"
#include "korvelin_run.hpp"
#include "ring_at_rest.hpp"
#include "ring_fixture.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

// Which side of the line through `from` along `direction` a point lies on: +1, -1, or 0 on the line.
int SideOf(PixelPoint point, PixelPoint from, PixelPoint direction) {
    const int cross = direction.x * (point.y - from.y) - direction.y * (point.x - from.x);
    return (cross > 0) - (cross < 0);
}

// Each test has its own server and run, the window focused and the ring at rest before the body starts.
class BeadDrag : public RingAtRest {
protected:
    // The beads in a screenshot, kept as a PNG named after the test for a person to look at.
    std::vector<PixelPoint> BeadsIn(const Image& shot, const std::string& moment) const {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string file = name + "_" + moment;
        std::replace(file.begin(), file.end(), '/', '_');
        SavePng(shot, std::string(E2E_ARTIFACT_DIR) + "/drag_" + file + ".png");
        return FindBeads(shot, picture_);
    }

    // Every look until the program has caught up shows the ring at rest: whatever came before moved nothing.
    void ExpectRingStaysAtRest() {
        Image shot;
        EXPECT_TRUE(RingStaysAtRest(*run_, shot))
            << "a bead left its rest place, or korvelin did not catch up; " << Describe(BeadsIn(shot, "moved"));
    }
};

struct Carry {
    const char* name;
    unsigned int button;  // X's numbering: Button1 left, Button2 middle, Button3 right
    int bead;
    PixelPoint grab;  // the press point inside the bead's sprite, pixels from its corner
    PixelPoint by;    // how far the pointer goes, pixels
};

void PrintTo(const Carry& carry, std::ostream* out) { *out << carry.name; }

// Left, middle and right carry alike; beads 3 and 10 go away from the ring's middle, bead 7 with an off-centre
// grab so that a grab point not kept would show as a box in the wrong place.
constexpr Carry Carries[] = {
    {"LeftButtonBeadThreeUp", Button1, 3, {16, 16}, {0, -120}},
    {"RightButtonBeadThreeUp", Button3, 3, {16, 16}, {0, -120}},
    {"MiddleButtonBeadThreeUp", Button2, 3, {16, 16}, {0, -120}},
    {"RightButtonBeadTenDown", Button3, 10, {16, 16}, {0, 120}},
    {"LeftButtonBeadSevenRightGrabbedOffCentre", Button1, 7, {24, 10}, {150, 0}},
};

class CarriedBead : public BeadDrag, public ::testing::WithParamInterface<Carry> {};

TEST_P(CarriedBead, StandsUnderThePointerAndItsNeighboursFollow) {
    const Carry& carry = GetParam();
    const PixelPoint press = Plus(RestBox(carry.bead), carry.grab);
    const PixelPoint expected = Plus(RestBox(carry.bead), carry.by);
    // Before the carry the nearest bead to the place it goes to is this far: each neighbour starts at least here.
    double nearestAtStart = 1e9;
    for (const RestPlace& place : RestPlaces()) {
        if (place.index != carry.bead) {
            nearestAtStart = std::min(nearestAtStart, Distance(BoxOfTwips(place.left, place.top), expected));
        }
    }

    run_->PressAndCarry(press, carry.by, carry.button);

    // Followed: the carried bead stands exactly where the pointer took its grab point, and two beads have come well
    // within reach of it, one on each side of its way.
    const auto followed = [&](const std::vector<PixelPoint>& beads) {
        if (!FindBeadNear(beads, expected, 0)) {
            return false;
        }
        int sides = 0;
        int near = 0;
        for (const PixelPoint bead : beads) {
            const double d = Distance(bead, expected);
            if (d > 3 && d < 60) {
                ++near;
                sides |= SideOf(bead, expected, carry.by) > 0 ? 1 : 2;
            }
        }
        return near == 2 && sides == 3;
    };
    Image shot;
    const bool inTime = run_->WaitForShot(shot, 1000ms,
                                          [&](const Image& s) { return followed(FindBeads(s, picture_)); });
    const std::vector<PixelPoint> beads = BeadsIn(shot, "carried");

    const std::optional<PixelPoint> carried = FindBeadNear(beads, expected, 0);
    ASSERT_TRUE(carried.has_value()) << "no bead at " << Describe(expected) << "; " << Describe(beads);
    EXPECT_TRUE(inTime) << "the neighbours had not followed within a second; " << Describe(beads);
    std::vector<PixelPoint> others;
    for (const PixelPoint bead : beads) {
        if (Distance(bead, *carried) > 3) {
            others.push_back(bead);
        }
    }
    ASSERT_GE(others.size(), 2U) << Describe(beads);
    std::sort(others.begin(), others.end(),
              [&](PixelPoint a, PixelPoint b) { return Distance(a, *carried) < Distance(b, *carried); });
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(Distance(others[i], *carried), nearestAtStart)
            << "neighbour at " << Describe(others[i]) << " is no nearer than any bead started";
    }
    EXPECT_NE(SideOf(others[0], *carried, carry.by), SideOf(others[1], *carried, carry.by))
        << "the two nearest beads " << Describe(others[0]) << " and " << Describe(others[1])
        << " are not the ring on either side of the carried bead";

    // Let go, the bead is in the sweep again, which draws it in toward its neighbours, away from the pointer.
    run_->Release(carry.button);
    const bool drawnIn = run_->WaitForShot(shot, 1000ms, [&](const Image& s) {
        return !FindBeadNear(FindBeads(s, picture_), expected, 1).has_value();
    });
    EXPECT_TRUE(drawnIn) << "the released bead still stands at " << Describe(expected) << "; "
                         << Describe(BeadsIn(shot, "released"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, CarriedBead, ::testing::ValuesIn(Carries),
                         [](const ::testing::TestParamInfo<Carry>& row) { return std::string(row.param.name); });

TEST_F(BeadDrag, CarriedOntoOtherBeadsItStaysPutThenJumpsToTheFirstFreePlace) {
    // Right onto bead 10, then half onto bead 11: each place is within reach of a corner, so bead 3 stays.
    const PixelPoint press = KorvelinRun::MiddleOfRestingBead(3);
    const PixelPoint onto = KorvelinRun::MiddleOfRestingBead(10);
    run_->PressAndCarry(press, PixelPoint{onto.x - press.x, onto.y - press.y});
    ExpectRingStaysAtRest();
    run_->PointAt(Plus(KorvelinRun::MiddleOfRestingBead(11), PixelPoint{10, -10}));
    ExpectRingStaysAtRest();

    // Below the ring nothing stands in the way: the bead jumps straight there, across the ring.
    const PixelPoint freePointer = Plus(onto, PixelPoint{0, 80});
    run_->PointAt(freePointer);
    const PixelPoint expected = Plus(RestBox(3), PixelPoint{freePointer.x - press.x, freePointer.y - press.y});
    Image shot;
    const bool jumped = run_->WaitForShot(shot, 1000ms, [&](const Image& s) {
        return FindBeadNear(FindBeads(s, picture_), expected, 0).has_value();
    });
    const std::vector<PixelPoint> beads = BeadsIn(shot, "jumped");
    EXPECT_TRUE(jumped) << "no bead at " << Describe(expected) << "; " << Describe(beads);
    EXPECT_FALSE(BeadVisibleIn(shot, RestBox(3))) << "bead 3 is still at rest too";
    run_->Release(Button1);
}

TEST_F(BeadDrag, ReleasedOutsideTheWindowTheRingFollowsItOutOfSightAndTheProgramRunsOn) {
    // 300 pixels up takes the pointer, and the bead with it, well above the window's top edge.
    run_->PressAndCarry(KorvelinRun::MiddleOfRestingBead(3), PixelPoint{0, -300});
    Image shot;
    const auto gone = [](const Image& s) { return !BeadVisibleIn(s, RestBox(3)); };
    ASSERT_TRUE(run_->WaitForShot(shot, 2000ms, gone))
        << "bead 3 did not leave its rest place for the pointer above the window";
    // The ring follows the held bead up as fast as the sweeps run: on a slow machine (an emulator) it has
    // hardly moved when the bead leaves its place, and released then it would rest in sight.
    ASSERT_TRUE(run_->WaitForStill(shot)) << "the ring did not settle round the bead held above the window";
    run_->Release(Button1);
    ASSERT_TRUE(run_->WaitForStill(shot)) << "the ring did not come to rest after the release";
    const std::vector<PixelPoint> beads = BeadsIn(shot, "released");

    // Part of the ring hangs into the window from its top edge; the rest, bead 3 among it, is out of sight.
    EXPECT_GE(beads.size(), 1U) << "no bead is left in sight";
    EXPECT_LT(beads.size(), static_cast<std::size_t>(BeadCount))
        << "every bead is still in sight; " << Describe(beads);
    for (const PixelPoint bead : beads) {
        EXPECT_LT(bead.y, ClientHeight / 3) << "bead at " << Describe(bead) << " stayed low; " << Describe(beads);
    }
    const bool crossesTopEdge = std::any_of(beads.begin(), beads.end(), [](PixelPoint b) { return b.y < 0; });
    EXPECT_TRUE(crossesTopEdge) << "no bead stands across the top edge; " << Describe(beads);

    // The release ended the hold: the pointer coming back into the window carries nothing with it.
    run_->PointAt(PixelPoint{ClientWidth / 2, ClientHeight - 60});
    ASSERT_TRUE(run_->WaitForCatchUp()) << "korvelin did not catch up with the pointer's return";
    int differing = 0;
    EXPECT_TRUE(SameInCommonPart(shot, run_->Shot(), &differing))
        << differing << " pixels changed when the pointer came back after the release";

    EXPECT_FALSE(run_->Process().WaitForExit(0ms).has_value()) << "korvelin ended; stderr:\n"
                                                               << run_->Process().Stderr();
    const std::string caption = run_->Caption();
    EXPECT_TRUE(run_->WaitForCaptionChange(caption, 2500ms)) << "the caption stayed \"" << caption << "\"";
    EXPECT_EQ(run_->Process().Stderr(), "");
}

}  // namespace
}  // namespace korvelin::e2e
