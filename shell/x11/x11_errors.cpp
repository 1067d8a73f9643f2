// Xlib's error handlers for the window's display: a broken connection and a destroyed window, in our own words.
#include "x11/x11_errors.hpp"

#include <cstdio>
#include <cstdlib>

namespace korvelin {
namespace {

// Xlib calls this from deep inside a request once the connection is gone, and ends the
// process itself should it return; nor may anything throw through Xlib's C frames. So it
// says what happened and ends the program here. _Exit rather than exit: no clean-up may
// run that could talk to the dead connection and come back into Xlib.
extern "C" [[noreturn]] int EndProgramOnIoError(Display* display) {
    std::fprintf(stderr, "korvelin: lost the connection to the display %s; the window is gone\n",
                 XDisplayString(display));
    std::_Exit(EXIT_FAILURE);
}

// The window's X id, and whether the display said it is gone. Set from inside Xlib, read by the pump.
XID watchedWindow = None;
bool windowGone = false;
XErrorHandler previousErrorHandler = nullptr;

// A request about a window that no longer exists fails with BadWindow, or BadDrawable when it draws. Once the
// window is gone, SDL's next requests may name what it read about the window in a request that failed too: while
// a move of the window waits for the window manager, SDL asks for the window's parent, and with the window gone
// asks about a parent it never got. Such a failure is the window's loss again, which the pump reports.
extern "C" int NoteWindowGone(Display* display, XErrorEvent* error) {
    const bool noWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (watchedWindow != None && noWindow && (error->resourceid == watchedWindow || windowGone)) {
        windowGone = true;
        return 0;
    }
    return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
}

}  // namespace

void WatchX11Errors() { previousErrorHandler = XSetErrorHandler(NoteWindowGone); }

void EndOnConnectionLoss(Window window) {
    // Xlib keeps one such handler for the whole process; every connection here is SDL's.
    XSetIOErrorHandler(EndProgramOnIoError);
    watchedWindow = window;
}

bool X11WindowGone() { return windowGone; }

}  // namespace korvelin
