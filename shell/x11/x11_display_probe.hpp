// Why an X11 display does not open: the display tried with Xlib, its own words caught.
#pragma once

#include <string>

namespace korvelin {

/// Tries the X11 display `display` and tells whether no server answers there, the server refuses the
/// connection (with the server's own reason, such as missing authorisation), or no file descriptor is left
/// for the connection. `sdlError` is what SDL said, for a cause none of these explains.
[[nodiscard]] std::string WhyX11DisplayFails(const std::string& display, const std::string& sdlError);

}  // namespace korvelin
