// The server's answer to requests whose failure the backend handles itself, read back at once.
#include "x11/x11_request_failure.hpp"

namespace korvelin {
namespace {

// Xlib's error handler takes no argument of ours: the request looked for and what became of it.
int watchedMajor = 0;
int watchedMinor = 0;
int watchedFailure = Success;
XErrorHandler handlerBefore = nullptr;

extern "C" int NoteWatchedFailure(Display* display, XErrorEvent* error) {
    if (error->request_code == watchedMajor && error->minor_code == watchedMinor) {
        watchedFailure = error->error_code;
        return 0;
    }
    return handlerBefore != nullptr ? handlerBefore(display, error) : 0;
}

}  // namespace

int FailureOfRequests(Display* display, int majorOpcode, int minorCode, const std::function<void()>& send) {
    // Whatever failed before goes to the usual handler first.
    XSync(display, False);
    watchedMajor = majorOpcode;
    watchedMinor = minorCode;
    watchedFailure = Success;
    handlerBefore = XSetErrorHandler(NoteWatchedFailure);
    send();
    XSync(display, False);
    XSetErrorHandler(handlerBefore);
    handlerBefore = nullptr;
    return watchedFailure;
}

}  // namespace korvelin
