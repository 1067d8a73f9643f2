// The three pointer handlers on the sprite store: holds, grab offsets, free and refused places.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bead_fixture.hpp"
#include "drag.hpp"
#include "pointer_sets.hpp"
#include "raised_kind.hpp"
#include "constants.hpp"
#include "checked.hpp"

namespace korvelin {
namespace {

using testing::FarApartWith;

// Bead 5 at (3000, 3000) and bead 9 at (4000, 3000); the rest far off.
class DragTest : public ::testing::Test {
protected:
    SpriteStore Image1 = FarApartWith({{5, 3000.0F, 3000.0F}, {9, 4000.0F, 3000.0F}});
    DragVariables drag{NoBead, 0, 0};

    // A move with the pointer at client point (x, y), as the toolkit reports it for bead 5.
    void MoveBead5To(double x, double y, std::int16_t buttons = LeftButton) {
        Image1_MouseMove(drag, Image1, 5, buttons, 0, static_cast<float>(x - Image1(5).Left()),
                         static_cast<float>(y - Image1(5).Top()));
    }
    void ExpectBead5At(float left, float top) {
        EXPECT_EQ(Image1(5).Left(), left);
        EXPECT_EQ(Image1(5).Top(), top);
    }
};

TEST_F(DragTest, AnyButtonWithAnyModifiersStartsAHold) {
    for (const std::int16_t button : std::initializer_list<std::int16_t>{LeftButton, RightButton, MiddleButton}) {
        for (const std::int16_t shift :
             std::initializer_list<std::int16_t>{0, ShiftMask, CtrlMask, AltMask, ShiftMask + CtrlMask + AltMask}) {
            drag = {NoBead, 0, 0};
            Image1_MouseDown(drag, 5, button, shift, 100.0F, 200.0F);
            EXPECT_EQ(drag.DragIndexNo, 5);
            EXPECT_EQ(drag.GrabX, 100);
            EXPECT_EQ(drag.GrabY, 200);
        }
    }
}

TEST_F(DragTest, GrabOffsetsRoundToNearestTiesToEven) {
    Image1_MouseDown(drag, 5, LeftButton, 0, 100.5F, 101.5F);
    EXPECT_EQ(drag.GrabX, 100);
    EXPECT_EQ(drag.GrabY, 102);
}

TEST_F(DragTest, AMoveWithNoButtonDoesNothingWhateverTheHold) {
    for (const std::int32_t held : {NoBead, 5, 9}) {
        drag = {held, 0, 0};
        MoveBead5To(1000.0, 1000.0, 0);
        ExpectBead5At(3000.0F, 3000.0F);
    }
}

// A press on bead 5 with a grab point, then pointer moves, each with where bead 5 then stands.
struct Carry {
    const char* name;
    float grabX;
    float grabY;
    struct Step {
        double pointerX;
        double pointerY;
        float left;
        float top;
    };
    std::vector<Step> steps;
};

// GoogleTest names a case by this, rather than by a dump of its bytes.
void PrintTo(const Carry& carry, std::ostream* out) { *out << carry.name; }

class CarryTest : public DragTest, public ::testing::WithParamInterface<Carry> {};

TEST_P(CarryTest, Bead5GoesOnlyToFreePlaces) {
    Image1_MouseDown(drag, 5, LeftButton, 0, GetParam().grabX, GetParam().grabY);
    for (const Carry::Step& step : GetParam().steps) {
        MoveBead5To(step.pointerX, step.pointerY);
        ExpectBead5At(step.left, step.top);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarryTest,
    ::testing::Values(Carry{"TheGrabPointStaysUnderThePointer", 100, 200, {{900, 700, 800, 500}}},
                      // 439 twips from bead 9, then overlapping it: refused, no sliding, no partial move;
                      // exactly the contact distance on its far side is free, and the bead jumps there.
                      Carry{"ATouchingPlaceIsRefusedAndTheBeadJumpsOnceAFreeOneComes",
                            0,
                            0,
                            {{3561, 3000, 3000, 3000}, {4000, 3100, 3000, 3000}, {4440, 3000, 4440, 3000}}},
                      Carry{"TheBeadNeverBlocksItself", 0, 0, {{3003, 2998, 3003, 2998}}},
                      Carry{"TheBeadGoesWhereverThePointerGoesOutsideTheWindow",
                            240,
                            240,
                            {{-5000, -2000.5, -5240, -2240.5F}, {30000, 20000, 29760, 19760}}}),
    [](const ::testing::TestParamInfo<Carry>& carry) { return std::string(carry.param.name); });

TEST_F(DragTest, ReleasedOutsideTheWindowTheBeadStaysThere) {
    Image1_MouseDown(drag, 5, LeftButton, 0, 0.0F, 0.0F);
    MoveBead5To(-5000.0, 9000.0);
    Image1_MouseUp(drag, 5, LeftButton, 0, 0.0F, 0.0F);
    ExpectBead5At(-5000.0F, 9000.0F);
}

// The sprite keeps single precision, so the place tested is the place it will hold:
// a double-precision place just free could round to one in contact, and the reverse.
TEST(DragPrecision, TheContactTestSeesThePlaceAsTheSpriteWillHoldIt) {
    struct Case {
        float left;
        float top;
        float x;
        float y;
        bool moves;
    };
    for (const Case c : {Case{1871.85901F, 100.217323F, -1486.01477F, 111.263702F, false},
                         Case{221.727921F, 954.833069F, -578.17981F, -696.87561F, true}}) {
        SpriteStore Image1 = FarApartWith({{5, c.left, c.top}, {9, 0, 0}});
        const DragVariables drag{5, 0, 0};
        Image1_MouseMove(drag, Image1, 5, LeftButton, 0, c.x, c.y);
        const bool moved = Image1(5).Left() != c.left || Image1(5).Top() != c.top;
        EXPECT_EQ(moved, c.moves) << c.left << ", " << c.top;
        EXPECT_GE(std::hypot(double{Image1(5).Left()}, double{Image1(5).Top()}), 440.0);
    }
}

TEST(DragErrors, RaiseBeyondTheRangesInsteadOfWrapping) {
    SpriteStore Image1 = FarApartWith({{5, 3.0e38F, 0}});
    DragVariables drag{NoBead, 0, 0};
    // A grab point beyond the 32-bit range.
    EXPECT_EQ(RaisedKind([&] { Image1_MouseDown(drag, 5, LeftButton, 0, 3.0e9F, 0.0F); }), ErrorKind::Overflow);
    // A proposed place beyond single precision.
    EXPECT_EQ(RaisedKind([&] { Image1_MouseMove(drag, Image1, 5, LeftButton, 0, 3.0e38F, 0.0F); }),
              ErrorKind::Overflow);
    EXPECT_EQ(Image1(5).Left(), 3.0e38F);
}

TEST_F(DragTest, AnyReleaseEndsTheHoldAndLaterMovesStillPlaceTheBead) {
    Image1_MouseDown(drag, 5, LeftButton, 0, 10.0F, 10.0F);
    Image1_MouseDown(drag, 5, RightButton, 0, 30.0F, 40.0F);
    EXPECT_EQ(drag.GrabX, 30);
    EXPECT_EQ(drag.GrabY, 40);
    // The release of one of two buttons, raised by another bead, with other arguments.
    Image1_MouseUp(drag, 9, 2, 7, -1.0F, -1.0F);
    EXPECT_EQ(drag.DragIndexNo, NoBead);
    EXPECT_EQ(drag.GrabX, 30);
    MoveBead5To(2030.0, 2040.0, LeftButton);
    ExpectBead5At(2000.0F, 2000.0F);
}

TEST_F(DragTest, APressDuringAHoldReplacesIt) {
    Image1_MouseDown(drag, 5, LeftButton, 0, 10.0F, 10.0F);
    Image1_MouseDown(drag, 9, MiddleButton, 0, 50.0F, 60.0F);
    EXPECT_EQ(drag.DragIndexNo, 9);
    EXPECT_EQ(drag.GrabX, 50);
    EXPECT_EQ(drag.GrabY, 60);
}

}  // namespace
}  // namespace korvelin
