// Where the fourteen beads stand at start, and the order their sprites are created in.
#pragma once

#include <array>
#include <cstdint>

#include "constants.hpp"
#include "sprites.hpp"

namespace korvelin {

struct BeadPlace {
    std::int32_t left;
    std::int32_t top;
};

/// Top-left corners at start, twips, by bead index: clockwise round the window from the left edge.
inline constexpr std::array<BeadPlace, BeadCount> InitialLayout{{
    {810, 2430},
    {720, 510},
    {3000, 480},
    {5280, 480},
    {7440, 360},
    {9600, 480},
    {9600, 2520},
    {9720, 4680},
    {10050, 6690},
    {8100, 6900},
    {5970, 6870},
    {3630, 6810},
    {870, 6840},
    {780, 4470},
}};

/// The sprites are created 0, 13, 12, ..., 1; a later sprite is stacked above an earlier one.
inline constexpr std::array<std::int16_t, BeadCount> CreationOrder{0, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

/// The fourteen bead sprites, created in their order at their starting places.
[[nodiscard]] inline SpriteStore CreateBeadSprites() {
    SpriteStore Image1;
    for (const std::int16_t index : CreationOrder) {
        const BeadPlace place = InitialLayout[static_cast<std::size_t>(index)];
        Image1.Create(index, static_cast<float>(place.left), static_cast<float>(place.top));
    }
    return Image1;
}

}  // namespace korvelin
