// End-to-end checks of where the window opens under a window manager: its whole frame centred, in place at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>

#include "program_under_test.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

// The window manager's frame round `client`: its ancestor just below the root, border included.
Rect FrameOf(Display* display, Window client) {
    Window window = client;
    for (;;) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
            return {};
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root || parent == None) {
            break;
        }
        window = parent;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    return Rect{attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                attributes.height + 2 * attributes.border_width};
}

std::string Describe(const Rect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

struct Screen {
    const char* name;
    int width;
    int height;
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

const Screen Screens[] = {
#ifndef KORVELIN_WINE_CASES
    // Not under wine: wine measures a frame of its own round the X11 window, 1.5 px low under openbox, so the
    // frame the program centres is not the frame openbox shows.
    {"Large", ScreenWidth, ScreenHeight},
#endif
    {"SmallerThanTheWindow", 640, 480},
};

class OpensUnderAWindowManager : public ::testing::TestWithParam<Screen> {};

TEST_P(OpensUnderAWindowManager, WithItsFrameCentredOrItsTitleBarInSight) {
    const Screen& screen = GetParam();
    XServer server(screen.width, screen.height);
    server.StartWindowManager();
    Program program(ProgramUnderTest(), &server);
    const Window window = program.WaitForWindow();
    ASSERT_NE(window, None) << "no window showed; stderr:\n" << program.Stderr();
    // Read the moment the window shows: it must not open elsewhere and then jump.
    const Rect frame = FrameOf(server.Connection(), window);
    const Rect client = ClientGeometry(server.Connection(), window);
    ASSERT_GT(frame.height, client.height) << "openbox put no title bar on the window";
    if (frame.width <= screen.width && frame.height <= screen.height) {
        // Twice the centre, so that an odd leftover pixel is no reason to fail.
        EXPECT_LE(std::abs(2 * frame.x + frame.width - screen.width), 2) << "frame " << Describe(frame);
        EXPECT_LE(std::abs(2 * frame.y + frame.height - screen.height), 2) << "frame " << Describe(frame);
    } else {
        // The title bar runs along the frame's top, above the client area: its row and its left end show.
        EXPECT_GE(frame.y, 0) << "frame " << Describe(frame);
        EXPECT_GE(frame.x, 0) << "frame " << Describe(frame);
        EXPECT_LE(client.y, screen.height) << "client " << Describe(client);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, OpensUnderAWindowManager, ::testing::ValuesIn(Screens),
                         [](const ::testing::TestParamInfo<Screen>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace korvelin::e2e
