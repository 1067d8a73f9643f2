// Before SDL meets a Wayland compositor: one without a pointer is avoided, for X11 where there is one.
#pragma once

namespace korvelin {

/// SDL 2.26 crashes in SDL_Init on a compositor without a seat, and a window on one without a pointer could
/// not be played. So where SDL would try Wayland, the compositor is asked first; where it has no pointer, the
/// X11 display is used if there is one and may be used, else RuntimeError says why the program stops.
void AvoidWaylandWithoutPointer();

}  // namespace korvelin
