// The desktop's scale within its bounds, fractions kept, and shrunk to fit the screen.
#include <limits>

#include <gtest/gtest.h>

#include "desktop_scale.hpp"
#include "window_description.hpp"

namespace korvelin {
namespace {

// Follows the desktop's scale from its sources to the value a window can use. X11DesktopScale
// picks between the GDK_SCALE text and the dpi that XftDpi finds in the resource text, and its
// result keeps the upper bound that ScaleWithin sets. FittingScale then lowers a scale until the
// window fits the room it has. Fractions survive throughout, and 1 is the floor.
TEST(DesktopScale, FractionalScalesStayAsTheyAreWithinBounds) {
    struct Case {
        double factor;
        double scale;
    };
    // Infinity gives 1, not MostScale: a non-finite factor counts as no usable scale, while a
    // large finite one is cut to the bound.
    for (const Case c :
         {Case{1.0, 1.0}, Case{1.25, 1.25}, Case{1.49, 1.49}, Case{1.5, 1.5}, Case{1.75, 1.75}, Case{2.0, 2.0},
          Case{2.5, 2.5}, Case{0.5, 1.0}, Case{0.0, 1.0}, Case{-2.0, 1.0}, Case{7.6, 7.6}, Case{8.5, MostScale},
          Case{1.0e9, MostScale}, Case{std::numeric_limits<double>::infinity(), 1.0},
          Case{std::numeric_limits<double>::quiet_NaN(), 1.0}}) {
        EXPECT_EQ(ScaleWithin(c.factor), c.scale) << c.factor;
    }
}

// 739 x 510 pixels at 96 dpi, on a screen whose usable area less the frame is `room`.
TEST(DesktopScale, TheScaleShrinksToTheLargestAtWhichTheWindowFitsAndNeverBelowOne) {
    struct Case {
        double asked;
        int roomWidth;
        int roomHeight;
        double scale;
    };
    // The tighter side decides: 1280 x 1000 allows 1.73 across and 1.96 down, so the width wins;
    // in 1600 x 980 the height does.
    for (const Case c : {Case{2.0, 2560, 2000, 2.0}, Case{1.5, 1280, 1000, 1.5}, Case{2.0, 1280, 1000, 1280.0 / 739},
                         Case{8.0, 1600, 980, 980.0 / 510}, Case{1.25, 800, 600, 800.0 / 739},
                         Case{1.75, 600, 400, 1.0}, Case{1.0, 300, 200, 1.0}}) {
        const double scale = FittingScale(c.asked, 739, 510, c.roomWidth, c.roomHeight);
        EXPECT_DOUBLE_EQ(scale, c.scale) << c.asked << " in " << c.roomWidth << "x" << c.roomHeight;
        // At the floor of 1 the window may be larger than the room, as 739 is in 600, so the fit
        // in whole pixels is checked only above it.
        if (scale > 1.0) {
            EXPECT_LE(ScaledPixels(739, scale), c.roomWidth);
            EXPECT_LE(ScaledPixels(510, scale), c.roomHeight);
        }
    }
}

}  // namespace
}  // namespace korvelin
