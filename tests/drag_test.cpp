// The three pointer handlers on the sprite store: holds, grab offsets, free and refused places.
#include <cstdint>
#include <initializer_list>

#include <gtest/gtest.h>

#include "bead_fixture.hpp"
#include "pointer/drag.hpp"
#include "ring/constants.hpp"

namespace korvelin {
namespace {

using testing::FarApartWith;

constexpr std::int16_t Left = 1;

// Bead 5 at (3000, 3000) and bead 9 at (4000, 3000); the rest far off.
class DragTest : public ::testing::Test {
protected:
    SpriteStore Image1 = FarApartWith({{5, 3000.0F, 3000.0F}, {9, 4000.0F, 3000.0F}});
    DragVariables drag{NoBead, 0, 0};

    // A move with the pointer at client point (x, y), as the toolkit reports it for bead 5.
    void MoveBead5To(double x, double y, std::int16_t buttons = Left) {
        Image1_MouseMove(drag, Image1, 5, buttons, 0, static_cast<float>(x - Image1(5).Left()),
                         static_cast<float>(y - Image1(5).Top()));
    }
    void ExpectBead5At(float left, float top) {
        EXPECT_EQ(Image1(5).Left(), left);
        EXPECT_EQ(Image1(5).Top(), top);
    }
};

TEST_F(DragTest, AnyButtonWithAnyModifiersStartsAHold) {
    for (const std::int16_t button : std::initializer_list<std::int16_t>{1, 2, 4}) {
        for (const std::int16_t shift : std::initializer_list<std::int16_t>{0, 1, 2, 4, 7}) {
            drag = {NoBead, 0, 0};
            Image1_MouseDown(drag, 5, button, shift, 100.0F, 200.0F);
            EXPECT_EQ(drag.DragIndexNo, 5);
            EXPECT_EQ(drag.GrabX, 100);
            EXPECT_EQ(drag.GrabY, 200);
        }
    }
}

TEST_F(DragTest, GrabOffsetsRoundToNearestTiesToEven) {
    Image1_MouseDown(drag, 5, Left, 0, 100.5F, 101.5F);
    EXPECT_EQ(drag.GrabX, 100);
    EXPECT_EQ(drag.GrabY, 102);
}

TEST_F(DragTest, AMoveKeepsTheGrabPointUnderThePointer) {
    Image1_MouseDown(drag, 5, Left, 0, 100.0F, 200.0F);
    MoveBead5To(900.0, 700.0);
    ExpectBead5At(800.0F, 500.0F);
}

TEST_F(DragTest, AMoveWithNoButtonDoesNothingWhateverTheHold) {
    for (const std::int32_t held : {NoBead, 5, 9}) {
        drag = {held, 0, 0};
        MoveBead5To(1000.0, 1000.0, 0);
        ExpectBead5At(3000.0F, 3000.0F);
    }
}

TEST_F(DragTest, ATouchingPlaceIsRefusedAndTheBeadJumpsOnceAFreeOneComes) {
    Image1_MouseDown(drag, 5, Left, 0, 0.0F, 0.0F);
    // 439 twips from bead 9: refused, no sliding, no partial move.
    MoveBead5To(3561.0, 3000.0);
    ExpectBead5At(3000.0F, 3000.0F);
    MoveBead5To(4000.0, 3100.0);
    ExpectBead5At(3000.0F, 3000.0F);
    // Exactly the contact distance is free, also on the far side of bead 9.
    MoveBead5To(4440.0, 3000.0);
    ExpectBead5At(4440.0F, 3000.0F);
}

TEST_F(DragTest, TheBeadNeverBlocksItself) {
    Image1_MouseDown(drag, 5, Left, 0, 0.0F, 0.0F);
    MoveBead5To(3003.0, 2998.0);
    ExpectBead5At(3003.0F, 2998.0F);
}

TEST_F(DragTest, TheBeadGoesWhereverThePointerGoesOutsideTheWindow) {
    Image1_MouseDown(drag, 5, Left, 0, 240.0F, 240.0F);
    MoveBead5To(-5000.0, -2000.5);
    ExpectBead5At(-5240.0F, -2240.5F);
    MoveBead5To(30000.0, 20000.0);
    ExpectBead5At(29760.0F, 19760.0F);
    Image1_MouseUp(drag, 5, Left, 0, 0.0F, 0.0F);
    ExpectBead5At(29760.0F, 19760.0F);
}

TEST_F(DragTest, AnyReleaseEndsTheHoldAndLaterMovesStillPlaceTheBead) {
    Image1_MouseDown(drag, 5, Left, 0, 10.0F, 10.0F);
    Image1_MouseDown(drag, 5, 2, 0, 30.0F, 40.0F);
    EXPECT_EQ(drag.GrabX, 30);
    EXPECT_EQ(drag.GrabY, 40);
    // The release of one of two buttons, raised by another bead, with other arguments.
    Image1_MouseUp(drag, 9, 2, 7, -1.0F, -1.0F);
    EXPECT_EQ(drag.DragIndexNo, NoBead);
    EXPECT_EQ(drag.GrabX, 30);
    MoveBead5To(2030.0, 2040.0, Left);
    ExpectBead5At(2000.0F, 2000.0F);
}

TEST_F(DragTest, APressDuringAHoldReplacesIt) {
    Image1_MouseDown(drag, 5, Left, 0, 10.0F, 10.0F);
    Image1_MouseDown(drag, 9, 4, 0, 50.0F, 60.0F);
    EXPECT_EQ(drag.DragIndexNo, 9);
    EXPECT_EQ(drag.GrabX, 50);
    EXPECT_EQ(drag.GrabY, 60);
}

}  // namespace
}  // namespace korvelin
