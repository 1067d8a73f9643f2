// Centres the whole window, its frame included, on the usable part of its screen.
#pragma once

#include "backend.hpp"

struct SDL_Window;

namespace korvelin {

/// Places the window so that its frame (the window manager's title bar and borders around the
/// client area) is centred on the usable area of its display; a window larger than that area
/// keeps its top-left corner, and so its title bar, inside it. Asked before the window shows,
/// the backend first asks the window manager for the frame it will give, so that the window maps
/// in its place. Answers whether the frame was known; when it was not, a later call, once the
/// window shows, moves it to its place.
bool CentreFrame(SDL_Window* window, Backend& backend);

}  // namespace korvelin
