// Asks an X11 window manager, before the window maps, for the frame it will give.
#pragma once

#include <X11/Xlib.h>

#include "backend.hpp"

namespace korvelin {

/// Asks an EWMH window manager for the frame it will give the still unmapped `window`
/// (_NET_REQUEST_FRAME_EXTENTS), waits a little for its answer in _NET_FRAME_EXTENTS, lets SDL's pump take it,
/// and gives it. Without a window manager there is no frame to wait for, and the borders are all zero.
[[nodiscard]] FrameBorders AskForTheFrame(Display* display, Window window);

}  // namespace korvelin
