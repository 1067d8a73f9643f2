// The buttons the display says are down, against those a hold still counts, after focus and visibility changes.
#include "missed_release.hpp"

#include <SDL.h>

#include "event_translation.hpp"
#include "hold_buttons.hpp"
#include "window_description.hpp"

namespace korvelin {
namespace {

// How often the display is asked while a hold is in doubt, ms: a round trip to the server each time.
constexpr std::uint64_t AskIntervalMs = 1;

bool MayFollowOne(const SDL_WindowEvent& window) {
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE:
        return true;
    default:
        return false;
    }
}

}  // namespace

MissedReleases::MissedReleases(SDL_Window* window, Backend& backend, double pixelScale)
    : window_(window), backend_(backend), pixelScale_(pixelScale) {}

void MissedReleases::Before(const SDL_Event& event, std::int16_t shift, PointerRouter& pointer, FormEvents& form,
                            std::uint64_t nowMs) {
    if (window_ == nullptr) {
        return;
    }
    // A button-up is left out, as it brings a release itself.
    const bool pointerInput = event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN;
    // Window events skip both the interval and InDoubt: once the focus is back the flags look
    // sound again, though a release may have been missed before.
    if ((event.type == SDL_WINDOWEVENT && MayFollowOne(event.window)) ||
        (pointerInput && nowMs >= nextAskMs_ && InDoubt(pointer))) {
        Deliver(shift, pointer, form, nowMs);
    }
}

void MissedReleases::Poll(std::int16_t shift, PointerRouter& pointer, FormEvents& form, std::uint64_t nowMs) {
    if (window_ != nullptr && nowMs >= nextAskMs_ && InDoubt(pointer)) {
        Deliver(shift, pointer, form, nowMs);
    }
}

bool MissedReleases::InDoubt(const PointerRouter& pointer) const {
    // Without a hold nothing can be missed, so idle passes end here and cost no question to the
    // display.
    if (pointer.ButtonsDown() == 0) {
        return false;
    }
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return (flags & SDL_WINDOW_INPUT_FOCUS) == 0 || (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void MissedReleases::Deliver(std::int16_t shift, PointerRouter& pointer, FormEvents& form, std::uint64_t nowMs) {
    const Uint32 sdlDown = SDL_GetMouseState(nullptr, nullptr);
    if (pointer.ButtonsDown() == 0 && sdlDown == 0) {
        return;
    }
    nextAskMs_ = nowMs + AskIntervalMs;
    const std::optional<ButtonsOnScreen> asked = backend_.ButtonsReallyDown();
    if (!asked) {
        // A display that cannot say is not asked again: holds end only by the releases SDL reports.
        window_ = nullptr;
        return;
    }
    const ButtonsOnScreen onScreen = *asked;
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(window_, &windowX, &windowY);
    for (const Uint8 sdlButton : HoldButtons) {
        const std::int16_t button = ButtonSet(sdlButton);
        if ((onScreen.down & SDL_BUTTON(sdlButton)) == 0 && (pointer.ButtonsDown() & button) != 0) {
            pointer.Release(button, shift, TwipsOfPixels(onScreen.x - windowX, pixelScale_),
                            TwipsOfPixels(onScreen.y - windowY, pixelScale_), form);
        }
    }
    backend_.TellSdlOfReleases(sdlDown & ~onScreen.down);
}

}  // namespace korvelin
