// Paints the sprites into the window's picture in stacking order, whole pixels at 15 twips per pixel, times the scale.
#include "sprite_painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "sdl_check.hpp"
#include "sdl_rect.hpp"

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

// The sprite's box on the screen: its pixel place and the sprite store's size in pixels at 96 dpi, scaled.
SDL_Rect Box(const PixelPlace& place, double scale) {
    const int size = ScreenPixelsOf(static_cast<float>(SpriteStore::SpriteSize), scale);
    return SDL_Rect{ScaledPixels(place.x, scale), ScaledPixels(place.y, scale), size, size};
}

// Where the design leaves a pixel out: the picture's own transparent grey, a colour no glass has.
constexpr Rgb DesignKey{192, 192, 192};

// The sprite drawn from its design at `size` pixels, in plain memory, its left-out pixels keyed.
SDL_Surface* Designed(SpriteDesign design, int size) {
    SDL_Surface* drawn = SdlChecked(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGB888),
                                    "SDL_CreateRGBSurface");
    const std::vector<SpritePixel> pixels = design(size);
    for (int row = 0; row < size; ++row) {
        auto* line = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(drawn->pixels) + row * drawn->pitch);
        for (int column = 0; column < size; ++column) {
            const SpritePixel& pixel = pixels[static_cast<std::size_t>(row * size + column)];
            const Rgb colour = pixel.opaque ? pixel.colour : DesignKey;
            line[column] = SDL_MapRGB(drawn->format, colour.red, colour.green, colour.blue);
        }
    }
    SDL_SetColorKey(drawn, SDL_TRUE, SDL_MapRGB(drawn->format, DesignKey.red, DesignKey.green, DesignKey.blue));
    return drawn;
}

// Whether the scale makes every pixel at 96 dpi a whole block of pixels.
bool IsWhole(double scale) { return scale == std::floor(scale); }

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

}  // namespace

SpritePainter::SpritePainter(SDL_Window* window, Backend& backend, Rgb background,
                             std::span<const unsigned char> picture, SpriteDesign design, double windowScale)
    : backend_(backend),
      background_(background),
      pictureBytes_(picture),
      design_(design),
      windowScale_(windowScale),
      refreshIntervalMs_(RefreshIntervalMs(window)) {
    MakePicture(backend_.PictureScale(windowScale_));
}

void SpritePainter::MakePicture(double scale) {
    // In the window's own pixel format each sprite is a plain copy; the transparent
    // colour stays a colour key.
    const SDL_Surface* target = backend_.WindowSurface();
    SDL_Surface* made = nullptr;
    if (!IsWhole(scale)) {
        SDL_Surface* drawn = Designed(design_, ScreenPixelsOf(static_cast<float>(SpriteStore::SpriteSize), scale));
        made = SDL_ConvertSurface(drawn, target->format, 0);
        SDL_FreeSurface(drawn);
        SdlChecked(made, "SDL_ConvertSurface");
    } else {
        SDL_RWops* stream = SdlChecked(SDL_RWFromConstMem(pictureBytes_.data(),
                                                          static_cast<int>(pictureBytes_.size())),
                                       "SDL_RWFromConstMem");
        SDL_Surface* decoded = SdlChecked(IMG_Load_RW(stream, 1), "IMG_Load_RW");
        SDL_Surface* converted = SDL_ConvertSurface(decoded, target->format, 0);
        SDL_FreeSurface(decoded);
        SdlChecked(converted, "SDL_ConvertSurface");
        if (scale == 1.0) {
            made = converted;
        } else {
            try {
                made = Enlarged(converted, static_cast<int>(scale));
            } catch (...) {
                SDL_FreeSurface(converted);
                throw;
            }
            SDL_FreeSurface(converted);
        }
    }
    SDL_FreeSurface(picture_);
    picture_ = made;
    scale_ = scale;
}

SpritePainter::~SpritePainter() { SDL_FreeSurface(picture_); }

void SpritePainter::PaintIfNeeded(const SpriteStore& sprites, std::uint64_t nowMs) {
    // Nothing moved since the last look: the usual case, told by the store's count alone.
    if (!invalid_ && sprites.Changes() == seenChanges_) {
        return;
    }
    if (presents_ != 0 && nowMs - lastPresentMs_ < refreshIntervalMs_) {
        return;
    }
    seenChanges_ = sprites.Changes();
    const PixelPlaces now = PixelPlacesOf(sprites);
    // A move of less than a pixel shows nothing new.
    if (!invalid_ && now == painted_) {
        return;
    }
    Paint(sprites, now);
    lastPresentMs_ = nowMs;
}

SpritePainter::PixelPlaces SpritePainter::PixelPlacesOf(const SpriteStore& sprites) {
    PixelPlaces places{};
    for (const std::int16_t index : sprites.CreationOrder()) {
        const Sprite& sprite = sprites(index);
        places[static_cast<std::size_t>(index)] = PixelPlace{PixelsOf(sprite.Left()), PixelsOf(sprite.Top())};
    }
    return places;
}

void SpritePainter::Paint(const SpriteStore& sprites, const PixelPlaces& now) {
    // A window moved to a screen of another scale is repainted whole, at that scale.
    if (invalid_) {
        const double scale = backend_.PictureScale(windowScale_);
        if (scale != scale_) {
            MakePicture(scale);
        }
    }
    // The surface is made anew after a resize, so it is asked for every time.
    SDL_Surface* surface = backend_.WindowSurface();
    SDL_Rect dirty{0, 0, surface->w, surface->h};
    if (!invalid_) {
        // Only the boxes the moved sprites left and entered need painting again.
        dirty = SDL_Rect{0, 0, 0, 0};
        for (const std::int16_t index : sprites.CreationOrder()) {
            const PixelPlace& place = now[static_cast<std::size_t>(index)];
            const PixelPlace& before = painted_[static_cast<std::size_t>(index)];
            if (place != before) {
                dirty = Union(dirty, Union(Box(place, scale_), Box(before, scale_)));
            }
        }
    }
    SDL_SetClipRect(surface, &dirty);
    SdlChecked(SDL_FillRect(surface, &dirty,
                            SDL_MapRGB(surface->format, background_.red, background_.green, background_.blue)),
               "SDL_FillRect");
    for (const std::int16_t index : sprites.CreationOrder()) {
        SDL_Rect box = Box(now[static_cast<std::size_t>(index)], scale_);
        SdlChecked(SDL_BlitSurface(picture_, nullptr, surface, &box), "SDL_BlitSurface");
    }
    SDL_SetClipRect(surface, nullptr);
    // Only what is on the screen needs updating; a sprite far off it changes nothing there.
    SDL_Rect visible{};
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    painted_ = now;
    invalid_ = false;
    if (SDL_IntersectRect(&dirty, &whole, &visible) == SDL_TRUE) {
        const std::uint64_t started = backend_.NowMs();
        const bool taken = backend_.Present(visible);
        lastPresentTookMs_ = backend_.NowMs() - started;
        if (taken) {
            ++presents_;
        } else {
            // The display could not take the picture yet: all of it goes again at the next refresh.
            invalid_ = true;
        }
    }
}

}  // namespace korvelin
