// The description the window of the bead ring is built from.
#pragma once

#include <cstdint>

#include "bead_design.hpp"
#include "caption.hpp"
#include "embedded_assets.hpp"
#include "window_description.hpp"

namespace korvelin {

/// Form1's client area, twips.
inline constexpr std::int32_t Form1ClientWidth = 11085;
inline constexpr std::int32_t Form1ClientHeight = 7650;

[[nodiscard]] inline WindowDescription Form1Description() {
    return WindowDescription{
        .caption = StartCaption,
        .background = Rgb{255, 255, 255},
        .icon = WindowIcon(),
        .clientWidth = Form1ClientWidth,
        .clientHeight = Form1ClientHeight,
        .centred = true,
        .spritePicture = BeadPicture(),
        .spriteDesign = BeadDesign,
        .timerIntervalMs = 1000,
    };
}

}  // namespace korvelin
