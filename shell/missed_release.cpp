// The buttons the display says are down, against those a hold still counts, after focus and visibility changes.
#include "missed_release.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string_view>

#include "event_translation.hpp"
#include "window_description.hpp"

namespace korvelin {
namespace {

// Drivers whose global mouse state is the display's own. Elsewhere SDL answers with its own
// idea of the buttons, which is the very thing in doubt (and on the dummy driver always none).
bool DisplayKnowsTheButtons() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver != nullptr ? driver : "";
    return name == "x11" || name == "windows" || name == "cocoa";
}

// The buttons a hold can be made with, in SDL's numbers.
constexpr Uint8 HoldButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT};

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

// SDL keeps its own button state and takes no release from the program. On X11 the release is
// put at the head of Xlib's queue as the server would have sent it, and SDL's next pump takes
// it as seen: its state comes right, and the release event it makes finds the hold already over.
void TellSdlOfReleases(SDL_Window* window, Uint32 released) {
#if defined(KORVELIN_HAVE_XLIB) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (released == 0 || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    for (const Uint8 button : HoldButtons) {
        if ((released & SDL_BUTTON(button)) != 0) {
            XEvent release{};
            release.xbutton.type = ButtonRelease;
            release.xbutton.display = info.info.x11.display;
            release.xbutton.window = info.info.x11.window;
            release.xbutton.root = DefaultRootWindow(info.info.x11.display);
            release.xbutton.time = CurrentTime;
            release.xbutton.same_screen = True;
            // X numbers the left, middle and right buttons 1, 2 and 3, as SDL does.
            release.xbutton.button = button;
            XPutBackEvent(info.info.x11.display, &release);
        }
    }
#else
    static_cast<void>(window);
    static_cast<void>(released);
#endif
}

}  // namespace

MissedReleases::MissedReleases(SDL_Window* window, int pixelScale)
    : window_(DisplayKnowsTheButtons() ? window : nullptr), pixelScale_(pixelScale) {}

void MissedReleases::Before(const SDL_Event& event, std::int16_t shift, PointerRouter& pointer, FormEvents& form,
                            std::uint64_t nowMs) {
    if (window_ == nullptr) {
        return;
    }
    const bool pointerInput = event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN;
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
    int rootX = 0;
    int rootY = 0;
    const Uint32 reallyDown = SDL_GetGlobalMouseState(&rootX, &rootY);
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(window_, &windowX, &windowY);
    for (const Uint8 sdlButton : HoldButtons) {
        const std::int16_t button = ButtonSet(sdlButton);
        if ((reallyDown & SDL_BUTTON(sdlButton)) == 0 && (pointer.ButtonsDown() & button) != 0) {
            pointer.Release(button, shift, TwipsOfPixels(rootX - windowX, pixelScale_),
                            TwipsOfPixels(rootY - windowY, pixelScale_), form);
        }
    }
    TellSdlOfReleases(window_, sdlDown & ~reallyDown);
}

}  // namespace korvelin
