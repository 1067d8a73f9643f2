// The X11 display tried with Xlib before SDL, its own words caught: a screen refused, or why it does not open.
#pragma once

#include <string>

namespace korvelin {

/// Tries the X11 display `display` and tells whether no server answers there, the server refuses the
/// connection (with the server's own reason, such as missing authorisation), or no file descriptor is left
/// for the connection. `sdlError` is what SDL said, for a cause none of these explains.
[[nodiscard]] std::string WhyX11DisplayFails(const std::string& display, const std::string& sdlError);

/// Before SDL starts on X11: raises RuntimeError where the display's screen holds palette entries rather than
/// colours (8 bits a pixel, say), which the window cannot use and on which SDL3 crashes in its own start-up. A
/// display that does not open is left for SDL to fail on, and WhyX11DisplayFails to tell.
void RefuseAPaletteScreen(const std::string& display);

}  // namespace korvelin
