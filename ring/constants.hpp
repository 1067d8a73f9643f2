// The bead ring's constants, in twips and bead indices.
#pragma once

#include <cstdint>

#include "sprites.hpp"

namespace korvelin {

/// Number of beads in the ring.
inline constexpr std::int32_t BeadCount = 14;
/// Highest bead index; bead LastBead is linked back to bead 0.
inline constexpr std::int32_t LastBead = 13;
/// The beads linked to bead n: the one before it in the ring and the one after it.
[[nodiscard]] constexpr std::int32_t BeadBefore(std::int32_t n) { return n == 0 ? LastBead : n - 1; }
[[nodiscard]] constexpr std::int32_t BeadAfter(std::int32_t n) { return n == LastBead ? 0 : n + 1; }
/// Stands for no bead at all.
inline constexpr std::int32_t NoBead = -1;
/// Width and height of every bead sprite, twips: the sprite store's one size.
inline constexpr std::int32_t BeadSize = SpriteStore::SpriteSize;
/// Corners strictly closer than this are in contact, twips.
inline constexpr std::int32_t ContactDistance = 440;
/// ContactDistance squared, the value the contact test compares against.
inline constexpr double ContactDistanceSquared = static_cast<double>(ContactDistance) * ContactDistance;
/// A pull of PullX moves a free bead by PullX / RelaxDivisor: a fifteenth of the way to the midpoint.
inline constexpr double RelaxDivisor = 30.0;
/// The largest ring distance whose beads pull: only the bead just before and just after.
inline constexpr std::int32_t NeighbourReach = 1;

}  // namespace korvelin
