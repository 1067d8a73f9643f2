// Captures the pointer after a drain where a button is down, and lets it go where none is.
#include "pointer_capture.hpp"

#include <SDL.h>

namespace korvelin {

void PointerCapture::AfterDrain(SDL_Window* window, std::uint64_t nowMs) {
    const bool down = SDL_GetMouseState(nullptr, nullptr) != 0;
    const bool captured = (SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_CAPTURE) != 0;
    if (down == captured) {
        return;
    }
    if (!down) {
        SDL_CaptureMouse(SDL_FALSE);
        nextTryMs_ = 0;
        return;
    }
    if (nowMs < nextTryMs_) {
        return;
    }
    if (SDL_CaptureMouse(SDL_TRUE) != 0) {
        nextTryMs_ = nowMs + RetryMs;
    }
}

}  // namespace korvelin
