// The frame's size from the window manager, asked before the window maps so that it maps in its place.
#include "x11/x11_frame.hpp"

#include <X11/Xatom.h>
#include <poll.h>

#include <SDL.h>

namespace korvelin {
namespace {

// How long a window manager may take to say what frame it will give, ms.
constexpr Uint64 FrameAnswerMs = 200;

bool HasProperty(Display* display, Window window, const char* name, Atom type) {
    Atom got = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4, False, type, &got,
                                          &format, &count, &after, &data);
    if (data != nullptr) {
        XFree(data);
    }
    return status == Success && got == type && count > 0;
}

}  // namespace

void AskForTheFrame(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    if (!HasProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)) {
        return;
    }
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    const Uint64 until = SDL_GetTicks64() + FrameAnswerMs;
    while (!HasProperty(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL) && SDL_GetTicks64() < until) {
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 5);
    }
    // SDL learns the frame from the property's change, which its pump takes.
    SDL_PumpEvents();
}

}  // namespace korvelin
