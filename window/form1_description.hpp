// The description the window of the bead ring is built from.
#pragma once

#include "caption.hpp"
#include "embedded_assets.hpp"
#include "window_description.hpp"

namespace korvelin {

[[nodiscard]] inline WindowDescription Form1Description() {
    return WindowDescription{
        .caption = StartCaption,
        .background = Rgb{255, 255, 255},
        .autoRedraw = true,
        .icon = WindowIcon(),
        .clientWidth = 11085,
        .clientHeight = 7650,
        .centred = true,
        .spritePicture = BeadPicture(),
    };
}

}  // namespace korvelin
