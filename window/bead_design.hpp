// The bead's design, drawn at any size: the same glass the 32-pixel picture was made from.
#pragma once

#include <vector>

#include "window_description.hpp"

namespace korvelin {

/// The bead at `size` x `size` pixels: each pixel the glass's colour at its centre, where the centre falls within
/// the 32-pixel picture's outline. At 32 pixels this is that picture, pixel for pixel.
[[nodiscard]] std::vector<SpritePixel> BeadDesign(int size);

}  // namespace korvelin
