// Paints the sprites with SDL's window surface in stacking order, whole pixels at 15 twips per pixel, times the scale.
#include "sprite_painter.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "sdl_check.hpp"

namespace korvelin {
namespace {

// The display's refresh interval, rounded up so that presents never outrun the display;
// 60 Hz when the display does not say.
std::uint64_t RefreshIntervalMs(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
    const auto hertz = static_cast<std::uint64_t>(known ? mode.refresh_rate : 60);
    return (1000 + hertz - 1) / hertz;
}

// The sprite's box on the screen: its place and the sprite store's size in pixels at 96 dpi, times the scale.
SDL_Rect Box(const Sprite& sprite, int scale) {
    const int size = PixelsOf(static_cast<float>(SpriteStore::SpriteSize)) * scale;
    return SDL_Rect{PixelsOf(sprite.Left()) * scale, PixelsOf(sprite.Top()) * scale, size, size};
}

// The picture with every pixel made scale x scale pixels, its transparent colour kept.
SDL_Surface* Enlarged(SDL_Surface* picture, int scale) {
    SDL_Surface* large = SdlChecked(SDL_CreateRGBSurfaceWithFormat(0, picture->w * scale, picture->h * scale,
                                                                    picture->format->BitsPerPixel,
                                                                    picture->format->format),
                                    "SDL_CreateRGBSurfaceWithFormat");
    // SDL's software stretch picks the nearest source pixel, as a sharp picture needs.
    if (SDL_SoftStretch(picture, nullptr, large, nullptr) < 0) {
        SDL_FreeSurface(large);
        ThrowSdlError("SDL_SoftStretch");
    }
    Uint32 key = 0;
    if (SDL_GetColorKey(picture, &key) == 0) {
        SDL_SetColorKey(large, SDL_TRUE, key);
    }
    return large;
}

// The smallest rectangle holding both.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both{};
    SDL_UnionRect(&a, &b, &both);
    return both;
}

}  // namespace

SpritePainter::SpritePainter(SDL_Window* window, Rgb background, std::span<const unsigned char> picture, int scale)
    : window_(window), background_(background), scale_(scale), refreshIntervalMs_(RefreshIntervalMs(window)) {
    // In the window's own pixel format each sprite is a plain copy; the transparent
    // colour stays a colour key.
    const SDL_Surface* target = SdlChecked(SDL_GetWindowSurface(window_), "SDL_GetWindowSurface");
    SDL_RWops* stream = SdlChecked(SDL_RWFromConstMem(picture.data(), static_cast<int>(picture.size())),
                                   "SDL_RWFromConstMem");
    SDL_Surface* decoded = SdlChecked(IMG_Load_RW(stream, 1), "IMG_Load_RW");
    SDL_Surface* converted = SDL_ConvertSurface(decoded, target->format, 0);
    SDL_FreeSurface(decoded);
    SdlChecked(converted, "SDL_ConvertSurface");
    if (scale_ == 1) {
        picture_ = converted;
        return;
    }
    try {
        picture_ = Enlarged(converted, scale_);
    } catch (...) {
        SDL_FreeSurface(converted);
        throw;
    }
    SDL_FreeSurface(converted);
}

SpritePainter::~SpritePainter() { SDL_FreeSurface(picture_); }

void SpritePainter::PaintIfNeeded(const SpriteStore& sprites, std::uint64_t nowMs) {
    if (presents_ != 0 && nowMs - lastPresentMs_ < refreshIntervalMs_) {
        return;
    }
    if (!invalid_ && sprites.SamePlacesAs(painted_)) {
        return;
    }
    Paint(sprites);
    lastPresentMs_ = nowMs;
}

void SpritePainter::Paint(const SpriteStore& sprites) {
    // The surface is made anew by SDL after a resize, so it is asked for every time.
    SDL_Surface* surface = SdlChecked(SDL_GetWindowSurface(window_), "SDL_GetWindowSurface");
    SDL_Rect dirty{0, 0, surface->w, surface->h};
    if (!invalid_) {
        // Only the boxes the moved sprites left and entered need painting again.
        dirty = SDL_Rect{0, 0, 0, 0};
        for (const std::int16_t index : sprites.CreationOrder()) {
            const Sprite& now = sprites(index);
            const Sprite& before = painted_(index);
            if (now.Left() != before.Left() || now.Top() != before.Top()) {
                dirty = Union(dirty, Union(Box(now, scale_), Box(before, scale_)));
            }
        }
    }
    SDL_SetClipRect(surface, &dirty);
    SdlChecked(SDL_FillRect(surface, &dirty, SDL_MapRGB(surface->format, background_.red, background_.green,
                                                          background_.blue)),
               "SDL_FillRect");
    for (const std::int16_t index : sprites.CreationOrder()) {
        SDL_Rect box = Box(sprites(index), scale_);
        SdlChecked(SDL_BlitSurface(picture_, nullptr, surface, &box), "SDL_BlitSurface");
    }
    SDL_SetClipRect(surface, nullptr);
    // Only what is on the screen needs updating; a sprite far off it changes nothing there.
    SDL_Rect visible{};
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (SDL_IntersectRect(&dirty, &whole, &visible) == SDL_TRUE) {
        SdlChecked(SDL_UpdateWindowSurfaceRects(window_, &visible, 1), "SDL_UpdateWindowSurfaceRects");
        ++presents_;
    }
    painted_ = sprites;
    invalid_ = false;
}

}  // namespace korvelin
