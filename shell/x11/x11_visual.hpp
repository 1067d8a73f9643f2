// The window's visual as the backend's own pictures need it: its attributes, how its pixels hold the channels, and
// where a picture goes.
#pragma once

#include <X11/Xlib.h>

namespace korvelin {

/// The window's attributes, its visual and depth among them. Raises RuntimeError where the server gives none.
[[nodiscard]] XWindowAttributes WindowAttributesOf(Display* display, Window window);

/// Whether `visual`'s pixels hold each channel's value at its mask's place. So does TrueColor, and so does the
/// DirectColor visual SDL takes where the screen has one, as it gives it a colour map that maps every channel's
/// value to itself.
[[nodiscard]] bool HoldsChannelsDirectly(const Visual* visual);

/// The window one of the backend's own pictures is put on: the connection, the window, its visual and depth, and a
/// graphics context of the picture's own for its puts.
class X11PictureTarget {
public:
    X11PictureTarget(Display* targetDisplay, Window targetWindow, Visual* targetVisual, int targetDepth);
    ~X11PictureTarget();
    X11PictureTarget(const X11PictureTarget&) = delete;
    X11PictureTarget& operator=(const X11PictureTarget&) = delete;

    Display* const display;
    const Window window;
    Visual* const visual;
    const int depth;
    const GC gc;
};

}  // namespace korvelin
