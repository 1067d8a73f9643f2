// Whether the title bar really shows a caption: SDL sets it without saying when that fails.
#pragma once

#include <string>

struct SDL_Window;

namespace korvelin {

/// Whether the display holds `text` as the window's title. On X11 the window's _NET_WM_NAME is
/// read back: SDL converts the caption for it with the locale's tables, which it may fail to open
/// (too few file descriptors, for one), and then leaves the title unset. Elsewhere, true.
bool TitleBarShows(SDL_Window* window, const std::string& text);

}  // namespace korvelin
