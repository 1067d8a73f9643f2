// Maps the window and waits for the server's word on it, which SDL waits for with no end.
#include "x11/x11_window_map.hpp"

#include <poll.h>

#include <SDL.h>

#include "x11/x11_errors.hpp"

namespace korvelin {

MapOutcome MapAndWait(Display* display, Window window, int deadlineMs) {
    XMapRaised(display, window);
    // A window already gone makes the map fail, which the error handler notes.
    XSync(display, False);
    const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(deadlineMs);
    XEvent event;
    while (true) {
        if (X11WindowGone() || XCheckTypedWindowEvent(display, window, DestroyNotify, &event) == True) {
            return MapOutcome::Gone;
        }
        if (XCheckTypedWindowEvent(display, window, MapNotify, &event) == True) {
            return MapOutcome::Mapped;
        }
        if (SDL_GetTicks64() >= until) {
            return MapOutcome::Late;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 5);
    }
}

bool WindowExists(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && !X11WindowGone();
}

}  // namespace korvelin
