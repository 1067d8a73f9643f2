// Takes XInput's raw pointer moves out of this client's selection on the root window.
#include "x11/x11_raw_moves.hpp"

#include <X11/extensions/XI2proto.h>
#include <X11/extensions/XInput2.h>

#include <string>

#include "checked.hpp"

namespace korvelin {
namespace {

// Whether a selection on the root window could be made at all: the server's answer to the request, read back.
// Any other request's failure goes to the handler that was there before, as ever.
int inputOpcode = 0;
int selectionError = Success;
XErrorHandler handlerBeforeSelection = nullptr;
extern "C" int NoteSelectionError(Display* display, XErrorEvent* error) {
    if (error->request_code == inputOpcode && error->minor_code == X_XISelectEvents) {
        selectionError = error->error_code;
        return 0;
    }
    return handlerBeforeSelection != nullptr ? handlerBeforeSelection(display, error) : 0;
}

}  // namespace

void StopRawMoves(Display* display) {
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
    // Whatever failed before goes to the usual handler first.
    XSync(display, False);
    handlerBeforeSelection = XSetErrorHandler(NoteSelectionError);
    selectionError = Success;
    for (int at = 0; at < count; ++at) {
        XIEventMask& mask = selected[at];
        if (mask.mask_len > XI_RawMotion / 8 && XIMaskIsSet(mask.mask, XI_RawMotion)) {
            XIClearMask(mask.mask, XI_RawMotion);
            // The whole mask again, for that device: a selection replaces what the client chose before.
            XISelectEvents(display, root, &mask, 1);
        }
    }
    XFree(selected);
    XSync(display, False);
    XSetErrorHandler(handlerBeforeSelection);
    if (selectionError != Success) {
        Raise(ErrorKind::Toolkit,
              "XISelectEvents failed: the X server refused the root window's new selection (error code " +
                  std::to_string(selectionError) + ")");
    }
}

}  // namespace korvelin
