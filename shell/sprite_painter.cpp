// Renders the sprites with SDL in stacking order, whole pixels at 15 twips per pixel.
#include "shell/sprite_painter.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "shell/sdl_check.hpp"

namespace korvelin {
namespace {

// The display's refresh interval; 60 Hz when the display does not say.
std::uint64_t RefreshIntervalMs(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return static_cast<std::uint64_t>(1000 / mode.refresh_rate);
    }
    return 1000 / 60;
}

// Whole pixels for drawing; a sprite carried far off the window is drawn just as unseen.
int Pixels(float twips) {
    constexpr float FarOff = 1.0e6F;
    const float pixels = std::clamp(twips / static_cast<float>(TwipsPerPixel), -FarOff, FarOff);
    return static_cast<int>(std::lround(pixels));
}

}  // namespace

SpritePainter::SpritePainter(SDL_Window* window, Rgb background, std::span<const unsigned char> picture)
    : background_(background), refreshIntervalMs_(RefreshIntervalMs(window)) {
    renderer_ = SdlChecked(SDL_CreateRenderer(window, -1, 0), "SDL_CreateRenderer");
    // Presenting must never wait for the display: the run loop does not stop.
    SDL_RenderSetVSync(renderer_, 0);
    SDL_RWops* stream = SdlChecked(SDL_RWFromConstMem(picture.data(), static_cast<int>(picture.size())),
                                   "SDL_RWFromConstMem");
    SDL_Surface* surface = SdlChecked(IMG_Load_RW(stream, 1), "IMG_Load_RW");
    picture_ = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    SdlChecked(picture_, "SDL_CreateTextureFromSurface");
    SdlChecked(SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_BLEND), "SDL_SetTextureBlendMode");
}

SpritePainter::~SpritePainter() {
    SDL_DestroyTexture(picture_);
    SDL_DestroyRenderer(renderer_);
}

void SpritePainter::PaintIfNeeded(const SpriteStore& sprites, std::uint64_t nowMs) {
    if (nowMs - lastPresentMs_ < refreshIntervalMs_ && presents_ != 0) {
        return;
    }
    if (!invalid_ && !PlacesChanged(sprites)) {
        return;
    }
    Paint(sprites);
    lastPresentMs_ = nowMs;
    invalid_ = false;
}

bool SpritePainter::PlacesChanged(const SpriteStore& sprites) const {
    for (const std::int16_t index : sprites.CreationOrder()) {
        const Sprite& sprite = sprites(index);
        if (sprite.Left() != painted_[index].left || sprite.Top() != painted_[index].top) {
            return true;
        }
    }
    return false;
}

void SpritePainter::Paint(const SpriteStore& sprites) {
    SdlChecked(SDL_SetRenderDrawColor(renderer_, background_.red, background_.green, background_.blue, 255),
               "SDL_SetRenderDrawColor");
    SdlChecked(SDL_RenderClear(renderer_), "SDL_RenderClear");
    int width = 0;
    int height = 0;
    SdlChecked(SDL_QueryTexture(picture_, nullptr, nullptr, &width, &height), "SDL_QueryTexture");
    for (const std::int16_t index : sprites.CreationOrder()) {
        const Sprite& sprite = sprites(index);
        const SDL_Rect box{Pixels(sprite.Left()), Pixels(sprite.Top()), width, height};
        SdlChecked(SDL_RenderCopy(renderer_, picture_, nullptr, &box), "SDL_RenderCopy");
        painted_[index] = {sprite.Left(), sprite.Top()};
    }
    SDL_RenderPresent(renderer_);
    ++presents_;
}

}  // namespace korvelin
