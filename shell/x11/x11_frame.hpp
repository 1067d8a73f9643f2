// Asks an X11 window manager, before the window maps, for the frame it will give.
#pragma once

#include <X11/Xlib.h>

namespace korvelin {

/// Asks an EWMH window manager for the frame it will give the still unmapped `window`
/// (_NET_REQUEST_FRAME_EXTENTS), and waits a little for its answer in _NET_FRAME_EXTENTS, then lets SDL's
/// pump take it. Without a window manager there is no frame to wait for.
void AskForTheFrame(Display* display, Window window);

}  // namespace korvelin
