// Draws the sprites on the window's background into the window's own surface.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "backend.hpp"
#include "sprites.hpp"
#include "window_description.hpp"

struct SDL_Window;
struct SDL_Surface;

namespace korvelin {

/// A sprite's top-left corner in whole pixels, as drawn.
struct PixelPlace {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPlace&) const = default;
};

/// Keeps the picture of the client area: repainted from the sprites when a sprite moved to
/// another pixel (only the part of the window that changed) or the window was exposed (all
/// of it), and
/// put on the screen at most once per display refresh, never waiting for the display.
/// At a whole screen scale s every pixel of the picture at 96 dpi is drawn as s x s pixels, the
/// sprites' places rounded to pixels first, so the picture stays as sharp as at scale 1. At a
/// fractional scale the sprite is drawn from its design at its size there, as sharp, and the
/// places follow the same rule (ScreenPixelsOf).
class SpritePainter {
public:
    SpritePainter(SDL_Window* window, Backend& backend, Rgb background, std::span<const unsigned char> picture,
                  SpriteDesign design, double windowScale);
    ~SpritePainter();
    SpritePainter(const SpritePainter&) = delete;
    SpritePainter& operator=(const SpritePainter&) = delete;

    /// The whole window needs painting, whether or not a sprite moved.
    void Invalidate() { invalid_ = true; }
    /// The window's scale changed (it went to a screen of another scale): all of it is painted again at it.
    void Rescale(double windowScale) {
        windowScale_ = windowScale;
        invalid_ = true;
    }
    /// Paints and presents when something changed and a refresh interval has passed.
    void PaintIfNeeded(const SpriteStore& sprites, std::uint64_t nowMs);
    /// Frames presented so far.
    [[nodiscard]] std::uint64_t Presents() const { return presents_; }
    /// How long the backend's last present took, by its clock, ms: the present alone.
    [[nodiscard]] std::uint64_t LastPresentTookMs() const { return lastPresentTookMs_; }

private:
    /// Every sprite's pixel place, by index.
    using PixelPlaces = std::array<PixelPlace, SpriteStore::Capacity>;

    static PixelPlaces PixelPlacesOf(const SpriteStore& sprites);
    /// The sprite picture for a picture scale: the picture's own pixels in whole blocks, or its design.
    void MakePicture(double scale);
    void Paint(const SpriteStore& sprites, const PixelPlaces& now);

    /// Holds the window's picture and puts it on the screen.
    Backend& backend_;
    SDL_Surface* picture_ = nullptr;
    Rgb background_;
    std::span<const unsigned char> pictureBytes_;
    SpriteDesign design_;
    /// The window's scale, and the picture's that the backend makes of it, which may change with the screen.
    double windowScale_;
    double scale_ = 0.0;
    /// The pixel places at 96 dpi as last painted; nothing is painted before the first Paint.
    PixelPlaces painted_{};
    /// The store's count of changes when its places were last looked at.
    std::uint64_t seenChanges_ = 0;
    bool invalid_ = true;
    std::uint64_t lastPresentMs_ = 0;
    std::uint64_t refreshIntervalMs_ = 16;
    std::uint64_t presents_ = 0;
    std::uint64_t lastPresentTookMs_ = 0;
};

}  // namespace korvelin
