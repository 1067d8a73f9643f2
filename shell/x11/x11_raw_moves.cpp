// Takes XInput's raw pointer moves out of this client's selection on the root window.
#include "x11/x11_raw_moves.hpp"

#include <X11/extensions/XI2proto.h>
#include <X11/extensions/XInput2.h>

#include <string>

#include "checked.hpp"
#include "x11/x11_request_failure.hpp"

namespace korvelin {

void StopRawMoves(Display* display) {
    int inputOpcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (XQueryExtension(display, "XInputExtension", &inputOpcode, &firstEvent, &firstError) != True) {
        return;
    }
    const Window root = DefaultRootWindow(display);
    int count = 0;
    XIEventMask* selected = XIGetSelectedEvents(display, root, &count);
    if (selected == nullptr) {
        // No XInput 2 on the server, or nothing selected on the root window.
        return;
    }
    const int failure = FailureOfRequests(display, inputOpcode, X_XISelectEvents, [&] {
        for (int at = 0; at < count; ++at) {
            XIEventMask& mask = selected[at];
            if (mask.mask_len > XI_RawMotion / 8 && XIMaskIsSet(mask.mask, XI_RawMotion)) {
                XIClearMask(mask.mask, XI_RawMotion);
                // The whole mask again, for that device: a selection replaces what the client chose before.
                XISelectEvents(display, root, &mask, 1);
            }
        }
    });
    XFree(selected);
    if (failure != Success) {
        Raise(ErrorKind::Toolkit,
              "XISelectEvents failed: the X server refused the root window's new selection (error code " +
                  std::to_string(failure) + ")");
    }
}

}  // namespace korvelin
