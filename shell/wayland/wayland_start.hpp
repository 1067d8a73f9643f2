// Before SDL meets a Wayland compositor: one that cannot carry the window is avoided, for X11 where there is one.
#pragma once

namespace korvelin {

/// SDL 2.26 crashes in SDL_Init on a compositor without a seat and on one that hangs up, and a window could not
/// be made on one that lacks what it is made of. So where SDL would try Wayland, the compositor is asked first;
/// where it is unfit, the X11 display is used if there is one and may be used, else RuntimeError names the
/// display and what is wrong with it. A seat without a pointer is fit: a pointer may come later, and SDL takes a
/// finger on a touch screen as the left button.
void AvoidUnfitWayland();

}  // namespace korvelin
