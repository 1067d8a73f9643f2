// Which backend each video driver of SDL's gets, in this build: display-less drivers refused unless named.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "backend_table.hpp"
#include "platform.hpp"

namespace korvelin {
namespace {

// Pins the table that turns an SDL driver name and the SDL_VIDEODRIVER text into a backend. This
// helper reduces the row found to its backend's name, and a null row, which is a refusal, to an
// empty optional. The first two tests go through it: one compares names, the other only whether
// there was an answer. The last walks the rows themselves and calls no factory.
std::optional<std::string_view> BackendFor(std::string_view driver, const char* requested) {
    const BackendRow* row = BackendRowFor(driver, requested);
    if (row == nullptr) {
        return std::nullopt;
    }
    return row->backend;
}

constexpr std::string_view Plain = "PlainBackend";
constexpr std::string_view PlainWithTheDisplaysButtons = "PlainBackend with the display's buttons";

TEST(BackendTable, EachSystemThisBuildHoldsGetsItsOwnBackendAndEveryOtherDriverThePlainOne) {
    struct Case {
        std::string_view driver;
        std::string_view backend;
        // SDL_VIDEODRIVER: a driver that shows nothing is taken only where it is named.
        const char* requested = nullptr;
    };
    for (const Case& c : {
             // The build switches are read as values, so each needs one even where its system is
             // left out: with KORVELIN_X11 at 0, "x11" is expected to get the plain backend with
             // the display's buttons.
             Case{"x11", KORVELIN_X11 ? "X11Backend" : PlainWithTheDisplaysButtons},
             Case{"wayland", KORVELIN_WAYLAND ? "WaylandBackend" : "PlainBackend through a texture"},
             Case{"emscripten", KORVELIN_WEB ? "WebBackend" : Plain},
             Case{"windows", KORVELIN_WINDOWS ? "WindowsBackend" : Plain},
             Case{"cocoa", PlainWithTheDisplaysButtons},
             Case{"kmsdrm", Plain},
             Case{"", Plain},
             Case{"offscreen", Plain, "offscreen"},
             Case{"dummy", Plain, "dummy"},
         }) {
        // An empty optional equals no name, so a wrongly refused driver fails here too.
        EXPECT_EQ(BackendFor(c.driver, c.requested), c.backend) << "driver \"" << c.driver << "\"";
        // Naming the drivers that show nothing changes nothing for the others.
        EXPECT_EQ(BackendFor(c.driver, "offscreen,dummy"), c.backend) << "driver \"" << c.driver << "\"";
    }
}

TEST(BackendTable, ADriverThatShowsNothingIsRefusedUnlessSdlVideoDriverNamesIt) {
    struct Case {
        std::string_view driver;
        const char* requested;
        bool chosen;
    };
    for (const Case& c : {
             // The request is a comma-separated list matched by whole names, ignoring case:
             // "offscreenx" does not admit "offscreen", but "x11,OffScreen" does.
             Case{"offscreen", nullptr, false},
             Case{"offscreen", "", false},
             Case{"offscreen", "x11,wayland", false},
             Case{"offscreen", "dummy", false},
             Case{"offscreen", "offscreenx", false},
             Case{"offscreen", "offscreen", true},
             Case{"offscreen", "x11,OffScreen", true},
             Case{"dummy", nullptr, false},
             Case{"dummy", "offscreen", false},
             Case{"dummy", "dummy", true},
             Case{"dummy", "wayland,x11,dummy", true},
         }) {
        // A std::string must not be built from a null pointer, so the unset case gets a word of
        // its own.
        const std::string asked = c.requested != nullptr ? c.requested : "unset";
        EXPECT_EQ(BackendFor(c.driver, c.requested).has_value(), c.chosen)
            << c.driver << " with SDL_VIDEODRIVER " << asked;
    }
}

TEST(BackendTable, EveryRowNamesADriverOnceAndMakesItsBackend) {
    std::set<std::string_view> drivers;
    for (const BackendRow& row : BackendRows()) {
        EXPECT_FALSE(row.driver.empty());
        // insert() answers false in `second` for a name already in the set, which is how a
        // duplicate row shows.
        EXPECT_TRUE(drivers.insert(row.driver).second) << row.driver << " has two rows";
        EXPECT_NE(row.make, nullptr) << row.driver;
    }
}

}  // namespace
}  // namespace korvelin
