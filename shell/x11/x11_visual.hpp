// The window's visual as the backend's own pictures need it: its attributes, and how its pixels hold the channels.
#pragma once

#include <X11/Xlib.h>

namespace korvelin {

/// The window's attributes, its visual and depth among them. Raises RuntimeError where the server gives none.
[[nodiscard]] XWindowAttributes WindowAttributesOf(Display* display, Window window);

/// Whether `visual`'s pixels hold each channel's value at its mask's place. So does TrueColor, and so does the
/// DirectColor visual SDL takes where the screen has one, as it gives it a colour map that maps every channel's
/// value to itself.
[[nodiscard]] bool HoldsChannelsDirectly(const Visual* visual);

}  // namespace korvelin
