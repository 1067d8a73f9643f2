// A Wayland window's picture scale from SDL's logical and buffer sizes: the compositor's 120ths where it counts in
// them, the plain ratio where it does not.
#include <gtest/gtest.h>

#include "wayland/wayland_picture_scale.hpp"
#include "window_description.hpp"

namespace korvelin {
namespace {

// Every scale the fractional-scale protocol can give from 1 to 3, at the window's own size and at sizes a user may
// resize it to: the buffer as SDL makes it, round(size x scale) halfway away from zero, tells the scale exactly.
TEST(WaylandPictureScale, InHundredTwentiethsTheBufferSizeTellsTheCompositorsScaleExactly) {
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{739, 510}, Size{1280, 1000}, Size{121, 121}, Size{4000, 130}}) {
        for (int twentieths = 121; twentieths <= 360; ++twentieths) {
            const double scale = twentieths / 120.0;
            const int width = ScaledPixels(size.width, scale);
            const int height = ScaledPixels(size.height, scale);
            EXPECT_EQ(WaylandPictureScale(size.width, size.height, width, height, ScaleCounting::HundredTwentieths),
                      scale)
                << size.width << "x" << size.height << " at " << twentieths << "/120";
        }
    }
}

TEST(WaylandPictureScale, TheRatioWhereTheScaleIsFreeOrNoTwentiethGivesBothSizes) {
    struct Case {
        int logicalWidth;
        int logicalHeight;
        int pixelWidth;
        int pixelHeight;
        ScaleCounting counting;
        double scale;
    };
    for (const Case c : {
             // sway 1.7 at 1.75: SDL's buffer from the output's logical size, the ratio kept as it comes.
             Case{739, 510, 1293, 893, ScaleCounting::Free, 1293.0 / 739},
             // SDL's own scale between two 120ths (1.5042, from an output's logical size): no 120th gives the
             // width, and the ratio stays.
             Case{739, 510, 1112, 767, ScaleCounting::HundredTwentieths, 1112.0 / 739},
             // The width is 1.75's, the height another scale's: no 120th gives both.
             Case{739, 510, 1293, 1020, ScaleCounting::HundredTwentieths, 1293.0 / 739},
         }) {
        EXPECT_EQ(WaylandPictureScale(c.logicalWidth, c.logicalHeight, c.pixelWidth, c.pixelHeight, c.counting),
                  c.scale)
            << c.logicalWidth << "x" << c.logicalHeight << " in " << c.pixelWidth << "x" << c.pixelHeight;
    }
}

// SDL gives as many pixels as logical ones (scale 1, or a window not yet sized), or none at all: scale 1.
TEST(WaylandPictureScale, NoMorePixelsThanLogicalOnesIsScaleOne) {
    for (const ScaleCounting counting : {ScaleCounting::Free, ScaleCounting::HundredTwentieths}) {
        EXPECT_EQ(WaylandPictureScale(739, 510, 739, 510, counting), 1.0);
        EXPECT_EQ(WaylandPictureScale(0, 0, 0, 0, counting), 1.0);
        EXPECT_EQ(WaylandPictureScale(739, 510, 0, 0, counting), 1.0);
    }
}

}  // namespace
}  // namespace korvelin
