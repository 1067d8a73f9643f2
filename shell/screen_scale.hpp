// The whole scale the desktop asks of the window, found where each platform keeps it.
#pragma once

struct SDL_Window;

namespace korvelin {

/// Screen pixels per pixel at 96 dpi for `window`, a whole number of at least 1: on X11
/// GDK_SCALE or Xft.dpi, on Windows the monitor's DPI. On Wayland SDL scales the window's
/// buffer itself (the window is made high-DPI there), so the program's own scale stays 1.
[[nodiscard]] int ScreenScale(SDL_Window* window);

}  // namespace korvelin
