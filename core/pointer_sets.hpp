// The button and modifier sets that every pointer event carries, as the handlers read them.
#pragma once

#include <cstdint>

namespace korvelin {

/// Button set values; a set is the sum of its buttons.
inline constexpr std::int16_t LeftButton = 1;
inline constexpr std::int16_t RightButton = 2;
inline constexpr std::int16_t MiddleButton = 4;

/// Modifier set values; a set is the sum of its keys.
inline constexpr std::int16_t ShiftMask = 1;
inline constexpr std::int16_t CtrlMask = 2;
inline constexpr std::int16_t AltMask = 4;

}  // namespace korvelin
