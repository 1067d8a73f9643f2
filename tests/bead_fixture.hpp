// Sprite stores for the tests: the starting ring, and beads placed by hand.
#pragma once

#include <vector>

#include "constants.hpp"
#include "layout.hpp"
#include "sprites.hpp"

namespace korvelin::testing {

/// The fourteen beads at their starting places, created in the window's order.
inline SpriteStore StartingRing() { return CreateBeadSprites(); }

struct PlacedBead {
    std::int16_t index;
    float left;
    float top;
};

/// Every bead far off (a grid 3000 twips apart, well away from the named ones), then
/// the named beads at their places.
inline SpriteStore FarApartWith(const std::vector<PlacedBead>& placed) {
    SpriteStore Image1;
    for (const std::int16_t index : CreationOrder) {
        Image1.Create(index, 40000.0F + 3000.0F * static_cast<float>(index), 40000.0F);
    }
    for (const PlacedBead& bead : placed) {
        Image1(bead.index).MoveTo(bead.left, static_cast<double>(bead.top));
    }
    return Image1;
}

}  // namespace korvelin::testing
