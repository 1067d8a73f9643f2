// What the toolkit builds the window from.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace korvelin {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

/// One pixel of a sprite drawn from its design: a colour, or nothing (the background shows).
struct SpritePixel {
    Rgb colour;
    bool opaque;
};

/// Draws the sprite from its design at `size` x `size` pixels, row by row from the top, for a scale at which the
/// picture's pixels would not make whole blocks.
using SpriteDesign = std::vector<SpritePixel> (*)(int size);

/// An ordinary sizable top-level window with a title bar and minimise and maximise
/// buttons, opened in its normal state; sizes are twips. The toolkit keeps the client
/// area's picture and repaints it from the sprites itself (the window redraws on its own).
struct WindowDescription {
    std::string_view caption;
    Rgb background;
    /// The icon as the bytes of an ICO file.
    std::span<const unsigned char> icon;
    std::int32_t clientWidth;
    std::int32_t clientHeight;
    bool centred;
    /// The sprite picture as the bytes of an image file, shared by every sprite.
    std::span<const unsigned char> spritePicture;
    /// The design the picture was drawn from, for any other size.
    SpriteDesign spriteDesign;
    /// The interval of the window's one timer, Timer1, ms: it runs from the moment the window is built.
    std::uint64_t timerIntervalMs;
};

/// Twips per pixel at 96 dpi.
inline constexpr std::int32_t TwipsPerPixel = 15;

/// The whole pixel a length or place in twips comes to on the screen: the nearest, halves
/// away from zero. A place carried far off the window is clamped to a million pixels, just
/// as unseen. The one rounding from twips to pixels: the window's size, the painter and
/// every test that looks at the screen use it.
[[nodiscard]] inline int PixelsOf(float twips) {
    constexpr float FarOff = 1.0e6F;
    return static_cast<int>(std::lround(std::clamp(twips / static_cast<float>(TwipsPerPixel), -FarOff, FarOff)));
}

/// ScaledPixels: the screen pixels `pixels` at 96 dpi come to on a screen scaled by `scale`.
/// ScreenPixelsOf: the screen pixel a length or place in twips comes to on such a screen: its pixel
/// at 96 dpi (PixelsOf), times the scale, to the nearest whole pixel, halves away from zero. The
/// one rule from twips to the screen on every platform: the window's size, the painter and every
/// test that looks at the screen use it. At a whole scale each pixel at 96 dpi is an s x s block.
[[nodiscard]] inline int ScaledPixels(int pixels, double scale) {
    return static_cast<int>(std::lround(static_cast<double>(pixels) * scale));
}
[[nodiscard]] inline int ScreenPixelsOf(float twips, double scale) { return ScaledPixels(PixelsOf(twips), scale); }

/// The twips a length or place in window pixels stands for, on a screen scaled by pixelScale:
/// 15 / pixelScale twips a pixel. The one conversion the other way: every pointer position the
/// window hands on, seen or asked of the display, goes through it.
[[nodiscard]] inline double TwipsOfPixels(std::int32_t pixels, double pixelScale) {
    return static_cast<double>(pixels) * TwipsPerPixel / pixelScale;
}

}  // namespace korvelin
