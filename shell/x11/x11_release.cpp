// A missed release told to SDL: a core ButtonRelease for SDL 2, an XInput 2 one for SDL3, which ignores core ones.
#include "x11/x11_release.hpp"

#include <X11/extensions/XInput2.h>

namespace korvelin {
namespace {

// Whether some selection of this client's on `window` asks XInput 2 for button releases.
bool SelectsXInputReleases(Display* display, Window window) {
    int count = 0;
    XIEventMask* masks = XIGetSelectedEvents(display, window, &count);
    if (masks == nullptr) {
        return false;
    }
    bool selected = false;
    for (int at = 0; at < count; ++at) {
        selected = selected ||
                   (masks[at].mask_len > XI_ButtonRelease / 8 && XIMaskIsSet(masks[at].mask, XI_ButtonRelease));
    }
    XFree(masks);
    return selected;
}

}  // namespace

X11Release::X11Release(Display* display, Window window) : display_(display), window_(window) {
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (XQueryExtension(display_, "XInputExtension", &opcode, &firstEvent, &firstError) == True &&
        SelectsXInputReleases(display_, window_) && XIGetClientPointer(display_, None, &pointer_) == True) {
        inputOpcode_ = opcode;
    }
}

void X11Release::PutBack(unsigned int button) const {
    if (inputOpcode_ < 0) {
        PutBackCore(button);
    } else {
        PutBackThroughXInput(button);
    }
}

void X11Release::PutBackCore(unsigned int button) const {
    XEvent release{};
    release.xbutton.type = ButtonRelease;
    release.xbutton.display = display_;
    release.xbutton.window = window_;
    release.xbutton.root = DefaultRootWindow(display_);
    release.xbutton.time = CurrentTime;
    release.xbutton.same_screen = True;
    release.xbutton.button = button;
    XPutBackEvent(display_, &release);
}

// SDL3 takes a release from the device that sent it (device and source the same: not a master's copy of another
// device's event), and ends the hold of whichever of its devices has that button down. Xlib copies the event's
// data into the queue through XInput's own copier, so the locals here may go.
void X11Release::PutBackThroughXInput(unsigned int button) const {
    unsigned char noButtons[1] = {};
    unsigned char noValuators[1] = {};
    XIDeviceEvent release{};
    release.type = GenericEvent;
    release.extension = inputOpcode_;
    release.evtype = XI_ButtonRelease;
    release.display = display_;
    release.time = CurrentTime;
    release.deviceid = pointer_;
    release.sourceid = pointer_;
    release.detail = static_cast<int>(button);
    release.root = DefaultRootWindow(display_);
    release.event = window_;
    release.buttons.mask = noButtons;
    release.valuators.mask = noValuators;
    XEvent event{};
    event.xcookie.type = GenericEvent;
    event.xcookie.extension = inputOpcode_;
    event.xcookie.evtype = XI_ButtonRelease;
    event.xcookie.display = display_;
    event.xcookie.data = &release;
    XPutBackEvent(display_, &event);
}

}  // namespace korvelin
