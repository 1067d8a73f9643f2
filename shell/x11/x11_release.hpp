// A button's release put at the head of Xlib's queue, in the form SDL reads the window's buttons in.
#pragma once

#include <X11/Xlib.h>

namespace korvelin {

/// How SDL reads the window's buttons: core events (SDL 2), or XInput 2 (SDL3), asked of the X server once.
class X11Release {
public:
    X11Release(Display* display, Window window);

    /// Puts the release of `button` (X's number, which is SDL's) at the head of Xlib's queue, as the server
    /// would have sent it, so that SDL's next pump takes it as seen.
    void PutBack(unsigned int button) const;

private:
    void PutBackCore(unsigned int button) const;
    void PutBackThroughXInput(unsigned int button) const;

    Display* display_;
    Window window_;
    // XInput's major opcode where SDL selected XInput 2's button events on the window; -1 where it takes core ones.
    int inputOpcode_ = -1;
    // The device SDL takes the release from: the client's pointer, a device of its own (a master) that no pen is.
    int pointer_ = 0;
};

}  // namespace korvelin
