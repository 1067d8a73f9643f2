// SDL's own window, pump, mouse state and window surface, as every driver of SDL's has them.
#include "plain/plain_backend.hpp"

#include <SDL.h>

#include "sdl_check.hpp"

namespace korvelin {

std::uint32_t PlainBackend::WindowFlags() const {
    // High-DPI: SDL makes the texture as large as the output's scale asks and draws the surface into it.
    const std::uint32_t highDpi = surface_ == Surface::ScaledTexture ? SDL_WINDOW_ALLOW_HIGHDPI : 0;
    return SDL_WINDOW_RESIZABLE | highDpi;
}

void PlainBackend::PumpSdl() { SDL_PumpEvents(); }

ButtonsOnScreen PlainBackend::ButtonsReallyDown() const {
    ButtonsOnScreen buttons;
    buttons.down = SDL_GetGlobalMouseState(&buttons.x, &buttons.y);
    return buttons;
}

SDL_Surface* PlainBackend::WindowSurface() {
    return SdlChecked(SDL_GetWindowSurface(window_), "SDL_GetWindowSurface");
}

bool PlainBackend::Present(const SDL_Rect& changed) {
    SdlChecked(SDL_UpdateWindowSurfaceRects(window_, &changed, 1), "SDL_UpdateWindowSurfaceRects");
    return true;
}

}  // namespace korvelin
