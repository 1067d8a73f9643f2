// The window's visual as the backend's own pictures need it: its attributes, and how its pixels hold the channels.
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

}  // namespace korvelin
