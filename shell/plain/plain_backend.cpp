// SDL's own window, pump, mouse state and window surface, as every driver of SDL's has them.
#include "plain/plain_backend.hpp"

#include <SDL.h>

#include "sdl_check.hpp"

namespace korvelin {

std::uint32_t PlainBackend::WindowFlags() const { return SDL_WINDOW_RESIZABLE; }

void PlainBackend::PumpSdl() { SDL_PumpEvents(); }

ButtonsOnScreen PlainBackend::ButtonsReallyDown() const {
    ButtonsOnScreen buttons;
    buttons.down = SDL_GetGlobalMouseState(&buttons.x, &buttons.y);
    return buttons;
}

SDL_Surface* PlainBackend::WindowSurface() {
    return SdlChecked(SDL_GetWindowSurface(window_), "SDL_GetWindowSurface");
}

void PlainBackend::Present(const SDL_Rect& changed) {
    SdlChecked(SDL_UpdateWindowSurfaceRects(window_, &changed, 1), "SDL_UpdateWindowSurfaceRects");
}

}  // namespace korvelin
