// What the toolkit builds the window from.
#pragma once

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
/// buttons, opened in its normal state; sizes are twips.
struct WindowDescription {
    std::string_view caption;
    Rgb background;
    /// The client area is kept in a persistent image and repainted from it by the toolkit.
    bool autoRedraw;
    /// The icon as the bytes of an ICO file.
    std::span<const unsigned char> icon;
    std::int32_t clientWidth;
    std::int32_t clientHeight;
    bool centred;
    /// The sprite picture as the bytes of an image file, shared by every sprite.
    std::span<const unsigned char> spritePicture;
};

/// Twips per pixel at 96 dpi.
inline constexpr std::int32_t TwipsPerPixel = 15;

}  // namespace korvelin
