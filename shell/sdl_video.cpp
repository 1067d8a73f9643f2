// SDL start-up: the hints the window relies on and the refusal of display-less drivers.
#include "sdl_video.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include <SDL.h>

#include "checked.hpp"

namespace korvelin {
namespace {

// Drivers that open no window a user could see.
bool IsInvisibleDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// Whether SDL_VIDEODRIVER names this driver: SDL takes a comma-separated list, in any case.
bool Requested(const char* requested, const char* driver) {
    std::string_view rest = requested != nullptr ? requested : "";
    while (!rest.empty()) {
        const std::string_view name = rest.substr(0, rest.find(','));
        if (SDL_strncasecmp(name.data(), driver, name.size()) == 0 && driver[name.size()] == '\0') {
            return true;
        }
        rest.remove_prefix(std::min(rest.size(), name.size() + 1));
    }
    return false;
}

}  // namespace

void StartVideo() {
    // The first press on an unfocused window starts a drag, as users expect.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Keep the pointer captured while a button is down, also outside the window.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    // The window surface in plain memory, sent to the X server as it is: backed by OpenGL it would
    // load a GL driver the program does not use, with its threads, and fail past 16384 pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The run loop never stops, so a screen saver may still start.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        throw RuntimeError(ErrorKind::Toolkit, std::string("Cannot open a display: ") + SDL_GetError());
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (IsInvisibleDriver(driver) && !Requested(std::getenv("SDL_VIDEODRIVER"), driver))) {
        SDL_Quit();
        throw RuntimeError(ErrorKind::Toolkit,
                           "Cannot open a display: no X11 or Wayland display is available "
                           "(is DISPLAY set?), so there is nowhere to show the window");
    }
}

void StopVideo() { SDL_Quit(); }

}  // namespace korvelin
