// What the toolkit builds the window from.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvelin {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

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

/// The twips a length or place in window pixels stands for, on a screen scaled by the whole
/// factor pixelScale: 15 / pixelScale twips a pixel. Exact in double: 15 / s has few binary
/// digits for every whole scale a screen has. The one conversion the other way: every pointer
/// position the window hands on, seen or asked of the display, goes through it.
[[nodiscard]] inline double TwipsOfPixels(std::int32_t pixels, int pixelScale) {
    return static_cast<double>(pixels) * TwipsPerPixel / pixelScale;
}

}  // namespace korvelin
