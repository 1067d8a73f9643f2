// Xlib's error handlers for the window's display: a broken connection and a destroyed window, in our own words.
#include "display_loss.hpp"

#include <SDL.h>

#include "checked.hpp"

// Only where the display may be X11, whose connection can break under the program.
#if defined(KORVELIN_HAVE_XLIB) && defined(SDL_VIDEO_DRIVER_X11) && defined(__unix__)
#include <cstdio>
#include <cstdlib>

#include <SDL_syswm.h>
#define KORVELIN_X11_LOSS 1
#endif

namespace korvelin {
namespace {

#if KORVELIN_X11_LOSS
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

// A request about a window that no longer exists fails with BadWindow, or BadDrawable when it draws.
extern "C" int NoteWindowGone(Display* display, XErrorEvent* error) {
    if (watchedWindow != None && error->resourceid == watchedWindow &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        windowGone = true;
        return 0;
    }
    return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
}
#endif

}  // namespace

void WatchDisplayErrors() {
#if KORVELIN_X11_LOSS
    previousErrorHandler = XSetErrorHandler(NoteWindowGone);
#endif
}

void EndOnDisplayLoss(SDL_Window* window) {
#if KORVELIN_X11_LOSS
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        // Xlib keeps one such handler for the whole process; every connection here is SDL's.
        XSetIOErrorHandler(EndProgramOnIoError);
        watchedWindow = info.info.x11.window;
    }
#else
    static_cast<void>(window);
#endif
}

void RaiseIfWindowGone() {
#if KORVELIN_X11_LOSS
    if (windowGone) {
        Raise(ErrorKind::Toolkit, "The window is gone: another program destroyed it");
    }
#endif
}

}  // namespace korvelin
