// The frame's size from the window manager, and the position that centres it on the screen's usable area.
#include "frame_centring.hpp"

#include <algorithm>

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(KORVELIN_HAVE_XLIB) && defined(SDL_VIDEO_DRIVER_X11) && defined(__unix__)
#include <X11/Xatom.h>
#include <poll.h>
#define KORVELIN_X11_FRAME 1
#endif

namespace korvelin {
namespace {

#if KORVELIN_X11_FRAME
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

// Asks an EWMH window manager for the frame it will give the still unmapped window, and waits a
// little for its answer in _NET_FRAME_EXTENTS. Without a window manager there is no frame to wait for.
void AskForTheFrame(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display* display = info.info.x11.display;
    const Window root = DefaultRootWindow(display);
    if (!HasProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)) {
        return;
    }
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = info.info.x11.window;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    const Uint64 until = SDL_GetTicks64() + FrameAnswerMs;
    while (!HasProperty(display, info.info.x11.window, "_NET_FRAME_EXTENTS", XA_CARDINAL) &&
           SDL_GetTicks64() < until) {
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 5);
    }
    // SDL learns the frame from the property's change, which its pump takes.
    SDL_PumpEvents();
}
#else
void AskForTheFrame(SDL_Window* /*window*/) {}
#endif

}  // namespace

bool CentreFrame(SDL_Window* window) {
    const bool hidden = (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) != 0;
    if (hidden) {
        AskForTheFrame(window);
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // Unknown, or no frame at all: the client area alone is centred.
    const bool known = SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
                       top + left + bottom + right > 0;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &usable) != 0) {
        return known;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const int frameWidth = width + left + right;
    const int frameHeight = height + top + bottom;
    // Larger than the usable area, the frame starts at its top-left corner: the title bar stays in sight.
    const int frameX = std::max(usable.x + (usable.w - frameWidth) / 2, usable.x);
    const int frameY = std::max(usable.y + (usable.h - frameHeight) / 2, usable.y);
    SDL_SetWindowPosition(window, frameX + left, frameY + top);
    return known;
}

}  // namespace korvelin
