// The frame's size from the window manager, asked before the window maps so that it maps in its place.
#include "x11/x11_frame.hpp"

#include <X11/Xatom.h>
#include <poll.h>

#include <SDL.h>

#include <vector>

namespace korvelin {
namespace {

// How long a window manager may take to say what frame it will give, ms.
constexpr Uint64 FrameAnswerMs = 200;

// Up to four 32-bit items of `window`'s property `name` of `type`, as Xlib gives them (in longs); none where the
// property is not there.
std::vector<long> PropertyItems(Display* display, Window window, const char* name, Atom type) {
    Atom got = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4, False, type, &got,
                                          &format, &count, &after, &data);
    std::vector<long> items;
    if (status == Success && got == type && format == 32 && data != nullptr) {
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

}  // namespace

FrameBorders AskForTheFrame(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    if (PropertyItems(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) {
        return {};
    }
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    const Uint64 until = SDL_GetTicks64() + FrameAnswerMs;
    std::vector<long> extents = PropertyItems(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    while (extents.empty() && SDL_GetTicks64() < until) {
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 5);
        extents = PropertyItems(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    }
    // SDL 2 learns the frame from the property's change, which its pump takes.
    SDL_PumpEvents();
    if (extents.size() != 4) {
        return {};
    }
    // Left, right, top, bottom, as EWMH lists them.
    return FrameBorders{static_cast<int>(extents[2]), static_cast<int>(extents[0]), static_cast<int>(extents[3]),
                        static_cast<int>(extents[1])};
}

}  // namespace korvelin
