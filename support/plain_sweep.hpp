// The yardstick sweep: the relaxation sweep written straight from its steps, with no optimisation.
#pragma once

#include <cstdint>

#include "sprites.hpp"

namespace korvelin {

/// The same sweep as MoveObjects, every place read through its sprite at every use.
void PlainMoveObjects(SpriteStore& Image1, std::int32_t DragIndexNo);

}  // namespace korvelin
