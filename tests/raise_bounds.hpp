// When a step of the ring may raise RuntimeError by leaving a numeric range, and when it must.
#pragma once

#include <cstdint>

#include "drag.hpp"
#include "sprites.hpp"

namespace korvelin::testing {

/// What the bounds say about one step. "may" is sound: a step that raises with may false
/// is a fault. "must" is sound the other way: a step that completes with must true let a
/// value through that no 32-bit conversion could hold.
struct RaiseBound {
    bool may = false;
    bool must = false;
};

/// The bounds for bead n's sweep step from the places Image1 holds. They follow the
/// step's conversions, worked out in long double with a margin for the double rounding
/// of the code: the two pulls (sums of places rounded to int32), the free place (pull / 30
/// plus the place, rounded to int32), and, should the step slide, the gaps to the touched
/// bead, the products gap * pull and their sum in int32, and the slid place.
[[nodiscard]] RaiseBound SweepStepBound(const SpriteStore& Image1, std::int32_t n);

/// What the pointer router is about to do.
enum class PointerAction { Press, Release, Motion };

/// Whether routing this input at client point (x, y) may raise. The router hands a
/// sprite its single-precision offset from the sprite's corner, a press on the held
/// sprite rounds that offset to the int32 grab point, and a carry adds it to the corner
/// and takes away the grab point, again in single precision. Before a hold the target
/// lies under the pointer, so nothing is far from it and nothing can raise.
[[nodiscard]] bool PointerMayRaise(const SpriteStore& Image1, const DragVariables& drag, PointerAction action,
                                   std::int16_t button, std::int16_t buttonsDown, double x, double y);

/// The largest coordinate a bead that a sweep stepped can hold once the sweep is done:
/// its free place passed the int32 rounding, so it is within 2^31 + 2^31 / 30 of zero.
inline constexpr double SteppedPlaceLimit = 2147483648.0 * (31.0 / 30.0) + 1.0;

}  // namespace korvelin::testing
