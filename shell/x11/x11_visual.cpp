// The window's visual as the backend's own pictures need it: its attributes, how its pixels hold the channels, and
// where a picture goes.
#include "x11/x11_visual.hpp"

#include "checked.hpp"

namespace korvelin {

XWindowAttributes WindowAttributesOf(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        Raise(ErrorKind::Toolkit, "XGetWindowAttributes failed: the window's visual is unknown");
    }
    return attributes;
}

bool HoldsChannelsDirectly(const Visual* visual) {
    return visual != nullptr && (visual->c_class == TrueColor || visual->c_class == DirectColor);
}

X11PictureTarget::X11PictureTarget(Display* targetDisplay, Window targetWindow, Visual* targetVisual, int targetDepth)
    : display(targetDisplay),
      window(targetWindow),
      visual(targetVisual),
      depth(targetDepth),
      gc(XCreateGC(targetDisplay, targetWindow, 0, nullptr)) {}

X11PictureTarget::~X11PictureTarget() { XFreeGC(display, gc); }

}  // namespace korvelin
