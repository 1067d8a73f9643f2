// Rectangles of SDL's, joined.
#pragma once

#include <SDL_rect.h>

namespace korvelin {

/// The smallest rectangle holding both; an empty one adds nothing.
[[nodiscard]] inline SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both{};
    SDL_UnionRect(&a, &b, &both);
    return both;
}

}  // namespace korvelin
