// SDL start-up: the hints the window relies on and the refusal of display-less drivers.
#include "shell/sdl_video.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

#include <SDL.h>

#include "shell/checked.hpp"

namespace korvelin {
namespace {

// Drivers that open no window a user could see.
bool IsInvisibleDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

}  // namespace

void StartVideo() {
    // The first press on an unfocused window starts a drag, as users expect.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Keep the pointer captured while a button is down, also outside the window.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    // The run loop never stops, so a screen saver may still start.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        throw RuntimeError(std::string("Cannot open a display: ") + SDL_GetError());
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const bool asked = requested != nullptr && driver != nullptr && std::string_view(requested) == driver;
    if (driver == nullptr || (IsInvisibleDriver(driver) && !asked)) {
        SDL_Quit();
        throw RuntimeError("Cannot open a display: no X11 or Wayland display is available "
                           "(is DISPLAY set?), so there is nowhere to show the window");
    }
}

void StopVideo() { SDL_Quit(); }

}  // namespace korvelin
