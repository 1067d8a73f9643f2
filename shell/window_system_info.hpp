// What SDL knows of the window in its display system's own terms: the connection and the window there.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include "sdl_check.hpp"

namespace korvelin {

/// Raises RuntimeError where SDL cannot say.
[[nodiscard]] inline SDL_SysWMinfo WindowSystemInfo(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
        ThrowSdlError("SDL_GetWindowWMInfo");
    }
    return info;
}

}  // namespace korvelin
