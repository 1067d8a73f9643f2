// The pointer captured while a button is down, asked of SDL once a drain rather than at every press and release.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace korvelin {

/// SDL's own capture (SDL_HINT_MOUSE_AUTO_CAPTURE) grabs the pointer at every press and lets it go at every
/// release, each a grab and a sync with the X server inside SDL's pump: under a flood of clicks the pump falls ever
/// further behind, and Xlib's queue grows by every event read meanwhile. Here the capture follows the buttons
/// after each drain instead: a click within one drain costs nothing, and a held button one grab.
class PointerCapture {
public:
    /// After the events of a drain were handled, at `nowMs`: captures the pointer for `window` while any button
    /// is down, and lets it go once none is. SDL captures only for a window with the keyboard focus; a capture it
    /// refused (no focus yet, or another client's grab) is asked again after RetryMs.
    void AfterDrain(SDL_Window* window, std::uint64_t nowMs);

    static constexpr std::uint64_t RetryMs = 20;

private:
    std::uint64_t nextTryMs_ = 0;
};

}  // namespace korvelin
