// Ends a hold whose release the window never saw, with the buttons the display says are down.
#pragma once

#include <cstdint>

#include "backend.hpp"
#include "pointer_router.hpp"
#include "toolkit.hpp"

struct SDL_Window;
union SDL_Event;

namespace korvelin {

/// A window loses the pointer's capture with the keyboard focus, and sees nothing while it is
/// hidden: a button let go meanwhile would leave the hold on, and the bead would follow the
/// pointer with no button down. So after each event that may follow such a release, the display
/// is asked which buttons are really down, and the release of every other held button is
/// delivered, as if it had been seen, before the event itself is handled.
class MissedReleases {
public:
    /// pixelScale: the screen pixels a pixel at 96 dpi takes, as the window's events count them. Where the
    /// backend's display cannot say which buttons are down, it is asked once, the first time a hold is in doubt.
    MissedReleases(SDL_Window* window, Backend& backend, double pixelScale);

    /// Before `event` is handled. After the focus won or lost, or the window hidden, shown,
    /// minimised, restored, left or entered, the display is asked; so it is, at most once a
    /// millisecond, for pointer input during a hold while the window lacks the focus, and so
    /// the capture.
    void Before(const SDL_Event& event, std::int16_t shift, PointerRouter& pointer, FormEvents& form,
                std::uint64_t nowMs);
    /// Once a pass: while a hold goes on without the capture, the display is asked every
    /// millisecond, so that a release outside the window ends the hold as soon as it happens.
    void Poll(std::int16_t shift, PointerRouter& pointer, FormEvents& form, std::uint64_t nowMs);

private:
    /// Whether a button held may go up unseen: a hold without the focus, or with the window hidden.
    [[nodiscard]] bool InDoubt(const PointerRouter& pointer) const;
    /// Delivers, through the router, the release of every button it holds that is up on the
    /// display, at the pointer's place. SDL's own idea of the buttons is put right too, where
    /// the display lets it, so that SDL neither swallows the next press nor captures the pointer
    /// with no button down.
    void Deliver(std::int16_t shift, PointerRouter& pointer, FormEvents& form, std::uint64_t nowMs);

    /// Null once the display's button state proved not to be had: then nothing is asked again.
    SDL_Window* window_;
    Backend& backend_;
    double pixelScale_;
    std::uint64_t nextAskMs_ = 0;
};

}  // namespace korvelin
