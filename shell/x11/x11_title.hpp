// Whether an X11 window's title really is a text: SDL sets it without saying when that fails.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace korvelin {

/// Reads the window's _NET_WM_NAME back from the server, one round trip: SDL converts the caption for it
/// with the locale's tables, which it may fail to open (too few file descriptors, for one), and then leaves
/// the title unset.
[[nodiscard]] bool TitleIs(Display* display, Window window, const std::string& text);

}  // namespace korvelin
