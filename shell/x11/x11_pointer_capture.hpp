// The pointer captured while a button is down, asked of SDL once a pump rather than at every press and release.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

struct SDL_Window;

namespace korvelin {

/// SDL's own capture grabs the pointer at every press and lets it go at every release, each a grab and a sync with
/// the server inside SDL's pump: under a flood of clicks the pump falls ever further behind, and Xlib's queue grows
/// by every event read meanwhile. Here SDL's capture is asked for before a pump that has a press to take, so that
/// the moves after it count as captured as before, and let go after a drain that leaves no button down: a pump full
/// of clicks costs one grab and one release, whatever the clicks.
class X11PointerCapture {
public:
    /// Takes the capture over from SDL for `sdlWindow`, `window` on `display`.
    X11PointerCapture(Display* display, Window window, SDL_Window* sdlWindow);

    /// Before SDL's pump: captures the pointer where it is not captured and a press for the window waits in Xlib's
    /// queue, after reading what the connection holds.
    void BeforePump();
    /// After the events the pump brought were handled, at `nowMs`: lets the capture go once no button is down, and
    /// captures where one is and none was taken (SDL captures only for a window with the keyboard focus, which
    /// may come after the press), trying again after RetryMs.
    void AfterDrain(std::uint64_t nowMs);

    static constexpr std::uint64_t RetryMs = 20;

private:
    [[nodiscard]] bool Captured() const;
    [[nodiscard]] bool PressWaits() const;

    Display* display_;
    Window window_;
    SDL_Window* sdlWindow_;
    /// XInput's major opcode, for SDL3's presses, which come as XInput 2 events; -1 where the server has none.
    int inputOpcode_ = -1;
    std::uint64_t nextTryMs_ = 0;
};

}  // namespace korvelin
