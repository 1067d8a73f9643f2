// SDL's own window, pump, mouse state and window surface, as every driver of SDL's has them.
#include "plain/plain_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "checked.hpp"
#include "sdl_check.hpp"

namespace korvelin {
namespace {

// SDL's window surface takes only screens whose pixels hold their colours directly; a screen of palette entries
// (8 bits a pixel, for one) it cannot paint into, nor one whose pixels SDL has no format for.
void RefuseUnsupportedScreen(SDL_Window* window) {
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    const std::string needed =
        "; the window needs a screen whose pixels hold their colours directly in 15 to 24 bits of colour";
    if (format == SDL_PIXELFORMAT_UNKNOWN) {
        Raise(ErrorKind::Toolkit,
              "The screen's pixel format is not supported: SDL knows no pixel format for this screen's pixels" +
                  needed);
    }
    if (SDL_ISPIXELFORMAT_INDEXED(format)) {
        Raise(ErrorKind::Toolkit, std::string("The screen's pixel format is not supported: ") +
                                      SDL_GetPixelFormatName(format) + " holds palette entries" + needed);
    }
}

}  // namespace

WindowRequest PlainBackend::RequestedWindow() const {
    // High-DPI: SDL makes the texture as large as the output's scale asks and draws the surface into it.
    const std::uint32_t highDpi = surface_ == Surface::ScaledTexture ? SDL_WINDOW_ALLOW_HIGHDPI : 0;
    return {.flags = SDL_WINDOW_RESIZABLE | highDpi, .plainMemorySurface = surface_ == Surface::PlainMemory};
}

std::uint64_t PlainBackend::NowMs() { return SDL_GetTicks64(); }

void PlainBackend::PumpSdl() { SDL_PumpEvents(); }

std::optional<ButtonsOnScreen> PlainBackend::ButtonsReallyDown() const {
    if (buttons_ != Buttons::Display) {
        return std::nullopt;
    }
    ButtonsOnScreen buttons;
    buttons.down = SDL_GetGlobalMouseState(&buttons.x, &buttons.y);
    return buttons;
}

void PlainBackend::ShowWindow() { SDL_ShowWindow(window_); }

FrameBorders PlainBackend::Frame() {
    FrameBorders borders;
    if (SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0) {
        borders = FrameBorders{};
    }
    return borders;
}

SDL_Surface* PlainBackend::WindowSurface() {
    if (ownPicture_ != nullptr) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSizeInPixels(window_, &width, &height);
        return ownPicture_->Picture(std::min(width, WindowPicture::MostSide),
                                    std::min(height, WindowPicture::MostSide));
    }
    // The screen's format stays the window's for good: it is looked at once, before the first surface.
    if (!screenChecked_) {
        RefuseUnsupportedScreen(window_);
        screenChecked_ = true;
    }
    return SdlChecked(SDL_GetWindowSurface(window_), "SDL_GetWindowSurface");
}

bool PlainBackend::Present(const SDL_Rect& changed) {
    if (ownPicture_ != nullptr) {
        return ownPicture_->Present(changed);
    }
    SdlChecked(SDL_UpdateWindowSurfaceRects(window_, &changed, 1), "SDL_UpdateWindowSurfaceRects");
    return true;
}

}  // namespace korvelin
