// The server's answer to requests whose failure the backend handles itself, read back at once.
#pragma once

#include <X11/Xlib.h>

#include <functional>

namespace korvelin {

/// Sends what `send` asks of the server and waits for its answer: the error code of the last failure of a request
/// with `majorOpcode` and `minorCode` among them, or Success. What failed before, and any other request's failure
/// meanwhile (the window destroyed, say), goes to the error handler that was there before, which names its cause.
[[nodiscard]] int FailureOfRequests(Display* display, int majorOpcode, int minorCode,
                                    const std::function<void()>& send);

}  // namespace korvelin
