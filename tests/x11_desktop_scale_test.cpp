// An X11 desktop's scale from GDK_SCALE and Xft.dpi, fractions kept, within its bounds.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "desktop_scale.hpp"
#include "x11/x11_desktop_scale.hpp"

namespace korvelin {
namespace {

TEST(X11DesktopScale, XftDpiIsReadFromItsOwnLineOfTheResourceDatabase) {
    // An empty optional means no usable dpi, which keeps a missing or unreadable entry distinct
    // from a real 96.
    struct Case {
        std::string resources;
        std::optional<double> dpi;
    };
    // The Xft.dpix line comes first and shares the key's opening letters, so a match that ignored
    // the colon would answer 192 instead of 96. A space may stand in for the tab, and the last
    // newline may be missing.
    for (const Case& c :
         {Case{"Xft.dpi:\t192\n", 192.0},
          Case{"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144.0},
          Case{"Xft.dpi: 120", 120.0}, Case{"Xft.dpi:\t96.5\n", 96.5}, Case{"Xft.dpix:\t192\nXft.dpi:\t96\n", 96.0},
          Case{"Xft.antialias:\t1\n", std::nullopt}, Case{"Xft.dpi:\tlarge\n", std::nullopt},
          Case{"Xft.dpi:\t\n", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(XftDpi(c.resources), c.dpi) << c.resources;
    }
}

TEST(X11DesktopScale, OnX11GdkScaleComesFirstThenXftDpiOver96) {
    // A null gdkScale is the variable unset, which the empty string must equal in effect.
    struct Case {
        const char* gdkScale;
        const char* resources;
        double scale;
    };
    // GDK_SCALE of 1 still beats a dpi of 192, while "+3" and "0x3" give way to it: 192 / 96 = 2.
    for (const Case c : {Case{nullptr, "", 1}, Case{nullptr, "Xft.dpi:\t96\n", 1}, Case{nullptr, "Xft.dpi:\t192\n", 2},
                         Case{nullptr, "Xft.dpi:\t144\n", 1.5}, Case{nullptr, "Xft.dpi:\t120\n", 1.25},
                         Case{nullptr, "Xft.dpi:\t168\n", 1.75}, Case{nullptr, "Xft.dpi:\t288\n", 3}, Case{"2", "", 2},
                         Case{"1", "Xft.dpi:\t192\n", 1}, Case{"3", "Xft.dpi:\t192\n", 3}, Case{"100", "", MostScale},
                         Case{"", "Xft.dpi:\t192\n", 2}, Case{"two", "Xft.dpi:\t192\n", 2},
                         Case{"+3", "Xft.dpi:\t192\n", 2}, Case{"0x3", "Xft.dpi:\t192\n", 2}, Case{"inf", "", 1}}) {
        // Exact equality holds because quotients such as 120 / 96 = 1.25 have exact binary values.
        EXPECT_EQ(X11DesktopScale(c.gdkScale, c.resources), c.scale)
            << (c.gdkScale ? c.gdkScale : "unset") << " / " << c.resources;
    }
}

}  // namespace
}  // namespace korvelin
