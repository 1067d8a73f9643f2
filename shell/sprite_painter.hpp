// Draws the sprites on the window's background and presents the frame.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "shell/sprites.hpp"
#include "shell/window_description.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace korvelin {

/// Keeps the picture of the client area: repainted from the sprites when a sprite
/// moved or the window was exposed, presented at most once per display refresh.
class SpritePainter {
public:
    SpritePainter(SDL_Window* window, Rgb background, std::span<const unsigned char> picture);
    ~SpritePainter();
    SpritePainter(const SpritePainter&) = delete;
    SpritePainter& operator=(const SpritePainter&) = delete;

    /// The window needs painting whether or not a sprite moved.
    void Invalidate() { invalid_ = true; }
    /// Paints and presents when something changed and a refresh interval has passed.
    void PaintIfNeeded(const SpriteStore& sprites, std::uint64_t nowMs);
    /// Frames presented so far.
    [[nodiscard]] std::uint64_t Presents() const { return presents_; }

private:
    struct Place {
        float left;
        float top;
    };

    [[nodiscard]] bool PlacesChanged(const SpriteStore& sprites) const;
    void Paint(const SpriteStore& sprites);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* picture_ = nullptr;
    Rgb background_;
    std::array<Place, SpriteStore::Capacity> painted_{};
    bool invalid_ = true;
    std::uint64_t lastPresentMs_ = 0;
    std::uint64_t refreshIntervalMs_ = 16;
    std::uint64_t presents_ = 0;
};

}  // namespace korvelin
