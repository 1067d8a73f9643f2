// The position that centres the window's frame on the screen's usable area.
#include "frame_centring.hpp"

#include <algorithm>

#include <SDL.h>

namespace korvelin {

bool CentreFrame(SDL_Window* window, Backend& backend) {
    const bool hidden = (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) != 0;
    FrameBorders frame = backend.Frame();
    // Unknown, or no frame at all: the client area alone is centred.
    const bool known = frame.Width() + frame.Height() > 0;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &usable) != 0) {
        return known;
    }
    // Borders that alone take the whole usable area (Windows scales them by a DPI setting far beyond any screen's)
    // say nothing of where the client area shows: they would push it off the screen. It is centred alone.
    if (frame.Width() >= usable.w || frame.Height() >= usable.h) {
        frame = FrameBorders{};
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const int frameWidth = width + frame.Width();
    const int frameHeight = height + frame.Height();
    // Larger than the usable area, the frame starts at its top-left corner: the title bar stays in sight.
    const int frameX = std::max(usable.x + (usable.w - frameWidth) / 2, usable.x);
    const int frameY = std::max(usable.y + (usable.h - frameHeight) / 2, usable.y);
    SDL_SetWindowPosition(window, frameX + frame.left, frameY + frame.top);
    if (hidden) {
        backend.PlaceHiddenFrame(frameX, frameY);
    }
    return known;
}

}  // namespace korvelin
