// The buttons a hold can be made with.
#pragma once

#include <SDL_mouse.h>

namespace korvelin {

/// In SDL's numbers, which are X's too: the buttons ButtonSet gives a set.
inline constexpr Uint8 HoldButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT};

}  // namespace korvelin
