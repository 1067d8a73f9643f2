// The window mapped by the backend itself, with a deadline, before SDL is asked to show it.
#pragma once

#include <X11/Xlib.h>

namespace korvelin {

/// What became of a request to map a window.
enum class MapOutcome {
    Mapped,  ///< the server mapped it (the window manager let it through)
    Gone,    ///< another program destroyed it meanwhile
    Late,    ///< neither within the deadline: a window manager that holds the map back
};

/// Maps `window` and waits at most `deadlineMs` for the server to say it is mapped, or that it is gone. The
/// MapNotify is taken from the queue, as SDL's own wait takes it.
[[nodiscard]] MapOutcome MapAndWait(Display* display, Window window, int deadlineMs);

/// Whether `window` still exists, asked of the server (a round trip).
[[nodiscard]] bool WindowExists(Display* display, Window window);

}  // namespace korvelin
