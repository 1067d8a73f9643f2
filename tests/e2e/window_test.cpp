// End-to-end checks of the korvelin window on a private Xvfb: placement, caption, icon, beads, closing, no display,
// and the message box of a run-time error.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "bead_finder.hpp"
#include "caption.hpp"
#include "korvelin_run.hpp"
#include "program_under_test.hpp"
#include "ring_at_rest.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

// Whether (x, y) lies in some resting bead's sprite, drawn where the program rounds its place to.
bool InsideARestingSprite(int x, int y) {
    return std::any_of(RestPlaces().begin(), RestPlaces().end(), [x, y](const RestPlace& p) {
        const PixelPoint box = BoxOfTwips(p.left, p.top);
        return x >= box.x && x < box.x + BeadPixels && y >= box.y && y < box.y + BeadPixels;
    });
}

// Each test gets its own server and its own run of the program, shown and found before the test body runs.
class KorvelinWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = program_.WaitForWindow();
        ASSERT_NE(window_, None) << "korvelin showed no window; stderr:\n" << program_.Stderr();
    }

    Display* Connection() const { return server_.Connection(); }

    // The client area once the beads have settled, or as it is a second after the window showed if they have not.
    Image ScreenshotAtRest() {
        Image shot;
        WaitUntil(
            1000ms,
            [&] {
                shot = Screenshot(Connection(), window_);
                return AllBeadsAtRest(shot);
            },
            50ms);
        return shot;
    }

    XServer server_;
    Program program_{ProgramUnderTest(), &server_};
    Window window_ = None;
};

#ifndef KORVELIN_WINE_CASES
// Not under wine: the program centres its whole frame as Windows measures it, and wine measures a frame of its own
// round the X11 window (18 px more above than below with no window manager); placement_test keeps the title bar of
// a window larger than the screen in sight under wine too.
TEST_F(KorvelinWindow, MapsCentredWithTheClientAreaItsSize) {
    const Rect client = ClientGeometry(Connection(), window_);
    EXPECT_EQ(client.x, (ScreenWidth - ClientWidth) / 2);
    EXPECT_EQ(client.y, (ScreenHeight - ClientHeight) / 2);
    EXPECT_EQ(client.width, ClientWidth);
    EXPECT_EQ(client.height, ClientHeight);
}

#endif  // KORVELIN_WINE_CASES

TEST_F(KorvelinWindow, CaptionIsTheNameUntilTheFirstTickThenCarriesTheRate) {
    // Read straight after mapping: the first rate arrives only a second after the run loop starts.
    EXPECT_EQ(NetWmName(Connection(), window_).value_or("<no _NET_WM_NAME>"), StartCaption);
    EXPECT_EQ(WmName(Connection(), window_).value_or("<no WM_NAME>"), StartCaption);
    const auto caption = [&] { return NetWmName(Connection(), window_).value_or("<no _NET_WM_NAME>"); };
    ASSERT_TRUE(WaitUntil(2500ms, [&] { return ReadoutCount(caption()).has_value(); }))
        << "caption is now: " << caption();
    // The next tick renews it, with a rate again.
    const std::string first = caption();
    ASSERT_TRUE(WaitUntil(
        2500ms, [&] { return caption() != first; }, 5ms))
        << "the caption stayed \"" << first << "\"";
    const std::string second = caption();
    EXPECT_TRUE(ReadoutCount(second).has_value()) << second;
    // For the record: the rate at rest on this server.
    RecordProperty("caption", second);
}

TEST_F(KorvelinWindow, BackgroundIsWhiteAwayFromTheBeads) {
    struct Point {
        int x;
        int y;
        const char* where;
    };
    const Point points[] = {
        {0, 0, "top-left corner"},
        {ClientWidth - 1, 0, "top-right corner"},
        {0, ClientHeight - 1, "bottom-left corner"},
        {ClientWidth - 1, ClientHeight - 1, "bottom-right corner"},
        {376, 257, "inside the ring"},
        {100, 100, "upper left"},
        {640, 100, "upper right"},
        {100, 420, "lower left"},
        {640, 420, "lower right"},
        {369, 20, "top middle"},
        {369, 490, "bottom middle"},
    };
    const Image shot = ScreenshotAtRest();
    ASSERT_EQ(shot.width, ClientWidth);
    ASSERT_EQ(shot.height, ClientHeight);
    for (const Point& point : points) {
        const Rgb pixel = shot.At(point.x, point.y);
        EXPECT_TRUE(IsWhite(pixel)) << point.where << " (" << point.x << ", " << point.y << ") is " << int{pixel.r}
                                    << "," << int{pixel.g} << "," << int{pixel.b};
    }
}

TEST_F(KorvelinWindow, IconIsThirtyTwoSquareAndNotBlank) {
    // The icon may be set just after the window shows, so give it a moment to arrive.
    std::vector<Icon> icons;
    WaitUntil(1000ms, [&] {
        icons = NetWmIcons(Connection(), window_);
        return !icons.empty();
    });
    const auto icon = std::find_if(icons.begin(), icons.end(),
                                   [](const Icon& i) { return i.width == 32 && i.height == 32; });
    ASSERT_NE(icon, icons.end()) << "_NET_WM_ICON holds " << icons.size() << " images, none 32 x 32";
    EXPECT_TRUE(std::any_of(icon->argb.begin(), icon->argb.end(), [](std::uint32_t p) { return (p >> 24) != 0; }))
        << "every pixel of the icon is fully transparent";
}

TEST_F(KorvelinWindow, FourteenBeadsSettleIntoTheRingAndNothingElseIsDrawn) {
    const Image shot = ScreenshotAtRest();
    // Kept for a person to look at, whatever the checks below say.
    SavePng(shot, E2E_ARTIFACT_DIR "/beads_at_rest.png");
    for (const RestPlace& place : RestPlaces()) {
        EXPECT_TRUE(BeadVisibleAt(shot, place.left, place.top))
            << "bead " << place.index << " is not at (" << place.left << ", " << place.top << ") twips";
    }
    int stray = 0;
    std::ostringstream first;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (!InsideARestingSprite(x, y) && !IsWhite(shot.At(x, y)) && stray++ == 0) {
                first << " (first at " << x << ", " << y << ")";
            }
        }
    }
    EXPECT_EQ(stray, 0) << "pixels drawn outside the resting beads" << first.str();
}

TEST_F(KorvelinWindow, TheRingAtRestIsPixelForPixelThePictureOfTheProgramBuiltHere) {
    // For a program chosen through KORVELIN_E2E_PROGRAM (korvelin.exe under wine) this holds its picture against
    // the X11 build's; for the X11 build itself, that the picture at rest is the same in every run.
    const Image shot = ScreenshotAtRest();
    XServer otherServer;
    KorvelinRun builtHere(KORVELIN_BINARY, otherServer);
    ASSERT_TRUE(builtHere.Ready()) << "the program built here showed no window; stderr:\n"
                                   << builtHere.Process().Stderr();
    Image expected;
    ASSERT_TRUE(builtHere.WaitForRest(expected)) << "the ring of the program built here did not come to rest";
    SavePng(shot, E2E_ARTIFACT_DIR "/compared_at_rest.png");
    SavePng(expected, E2E_ARTIFACT_DIR "/built_here_at_rest.png");
    ASSERT_EQ(shot.width, expected.width);
    ASSERT_EQ(shot.height, expected.height);
    int differing = 0;
    EXPECT_TRUE(SameInCommonPart(shot, expected, &differing)) << differing << " pixels differ";
}

#ifndef KORVELIN_WINE_CASES
// Not under wine: wine ignores WM_DELETE_WINDOW with no window manager (lifecycle_test's close through openbox
// runs under wine).
TEST_F(KorvelinWindow, DeleteWindowEndsTheProgramWithStatusZero) {
    ClosePolitely(Connection(), window_);
    const std::optional<ExitStatus> status = program_.WaitForExit(1000ms);
    ASSERT_TRUE(status.has_value()) << "still running a second after WM_DELETE_WINDOW";
    EXPECT_TRUE(status->ExitedWith(0)) << status->Describe() << "; stderr:\n" << program_.Stderr();
}
#endif  // KORVELIN_WINE_CASES

TEST(KorvelinWithoutDisplay, ExitsNonZeroAndSaysWhy) {
    Program program(ProgramUnderTest(), nullptr);
    const std::optional<ExitStatus> status = program.WaitForExit(5000ms);
    ASSERT_TRUE(status.has_value()) << "still running five seconds after starting with no display";
    EXPECT_TRUE(status->exited) << status->Describe();
    EXPECT_NE(status->code, 0);
    const std::string said = program.Stderr();
    EXPECT_TRUE(Matches(said, "display", /*ignore_case=*/true)) << "stderr:\n" << said;
}

// A run-time error with a display to show it on: the words on stderr, a message box titled for them that waits for
// the user, and the program ending non-zero once the box is closed. No video driver of that name exists anywhere, so
// SDL_Init fails alike on every system.
TEST(KorvelinRunTimeError, ShowsAMessageBoxAndEndsWithStatusOneOnceItIsClosed) {
    XServer server;
    server.StartWindowManager();
    Program program(ProgramUnderTest(), &server, {"SDL_VIDEODRIVER=no-such-driver"});
    Window box = None;
    WaitUntil(10000ms, [&] {
        box = ViewableWindowNamed(server.Connection(), "Korvelin - run-time error");
        return box != None || program.WaitForExit(0ms).has_value();
    });
    ASSERT_NE(box, None) << "no message box showed; stderr:\n" << program.Stderr();
    EXPECT_TRUE(program.Stderr().starts_with("korvelin: Cannot open a display: ")) << "stderr:\n" << program.Stderr();
    EXPECT_FALSE(program.WaitForExit(500ms).has_value()) << "the program did not wait for the box to be closed";
    // Kept for a person to read the words in it, once it has drawn more than its background.
    Image shot;
    EXPECT_TRUE(WaitUntil(2000ms, [&] {
        shot = Screenshot(server.Connection(), box);
        return std::any_of(shot.rgb.begin(), shot.rgb.end(), [&](std::uint8_t c) { return c != shot.rgb.front(); });
    })) << "the box shows nothing but one colour";
    SavePng(shot, E2E_ARTIFACT_DIR "/run_time_error_box.png");

    ASSERT_EQ(CloseThroughWindowManager(server, box), "");
    const std::optional<ExitStatus> status = program.WaitForExit(5000ms);
    ASSERT_TRUE(status.has_value()) << "still running after its message box was closed";
    EXPECT_TRUE(status->ExitedWith(1)) << status->Describe();
}

}  // namespace
}  // namespace korvelin::e2e
