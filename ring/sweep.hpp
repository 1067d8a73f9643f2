// One relaxation sweep over the ring.
#pragma once

#include <cstdint>

#include "sprites.hpp"

namespace korvelin {

/// How one bead's step ended.
enum class StepOutcome {
    /// The proposed place was free and the bead was moved there.
    Free,
    /// The proposed place touched a bead; the step slid along it to a free place.
    Slid,
    /// Even the slid place touched a bead; the bead stayed where it stood.
    Refused,
};

/// Bead n's step: a fifteenth of the way toward its neighbours' midpoint, in whole twips,
/// slid along the lowest-index bead it would touch.
StepOutcome StepBead(SpriteStore& Image1, std::int32_t n);

/// Steps every bead but DragIndexNo, in index order, a fifteenth of the way toward the
/// midpoint of its ring neighbours, sliding along a bead it would touch and staying put
/// when even the slid place is taken. Each step sees the places taken before it.
void MoveObjects(SpriteStore& Image1, std::int32_t DragIndexNo);

}  // namespace korvelin
