// Why no display can be opened, in words that name the display and the cause.
#pragma once

#include <string>

namespace korvelin {

/// Looks at the environment and, for an X11 display, tries the display itself: whether no
/// display is named, no server answers at the one named, the server refuses the connection
/// (with the server's own reason, such as missing authorisation), or no file descriptor is
/// left for the connection. `sdlError` is what SDL said, for a cause none of these explains.
std::string WhyNoDisplayOpens(const std::string& sdlError);

}  // namespace korvelin
