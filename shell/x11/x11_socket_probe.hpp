// The X server's socket tried with a deadline before Xlib connects, which waits with none.
#pragma once

#include <string>

namespace korvelin {

/// For a display on this machine (":N", "unix:N", with or without a screen): connects to the server's socket as
/// Xlib would (the abstract one, then the file) and sends the connection's first request, all within `timeoutMs`.
/// What is wrong, in words that follow "the X server at DISPLAY", where the socket's queue stays full, the server
/// says nothing, hangs up or answers with what is not the X protocol; empty where it answers as an X server does
/// (a refusal included). A display of another form, or with no socket there, is left to Xlib: empty too.
[[nodiscard]] std::string WhyXServerDoesNotAnswer(const std::string& display, int timeoutMs);

}  // namespace korvelin
