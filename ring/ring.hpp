// The ring's two shared functions: neighbour wrap and the contact test.
#pragma once

#include <cstdint>

#include "constants.hpp"
#include "sprites.hpp"

namespace korvelin {

/// Brings an index that stepped off either end back onto the ring: below 0 gives
/// LastBead, above LastBead gives 0, anything else is itself. It clamps, it takes no remainder.
[[nodiscard]] constexpr std::int32_t PreCount(std::int32_t xlong) {
    if (xlong < 0) {
        return LastBead;
    }
    if (xlong > LastBead) {
        return 0;
    }
    return xlong;
}

/// The lowest index of a bead, other than MyObjectIndexNo, whose corner lies strictly
/// within the contact distance of (X, Y); NoBead when there is none. A MyObjectIndexNo
/// naming no bead leaves every bead in the test.
[[nodiscard]] std::int32_t ObjectsPreInpoint(const SpriteStore& Image1, double X, double Y,
                                             std::int32_t MyObjectIndexNo);

}  // namespace korvelin
