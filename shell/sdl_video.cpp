// SDL start-up: the hints the window relies on and the refusal of display-less drivers.
#include "sdl_video.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include <SDL.h>

#include "checked.hpp"
#include "display_trouble.hpp"
#include "wayland_seat.hpp"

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

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// SDL 2.26 crashes in SDL_Init on a compositor without a seat, and a window on one without a
// pointer could not be played. So the compositor is asked first; where it has no pointer,
// the X11 display is used if there is one and may be used, else the program says why it stops.
void AvoidWaylandWithoutPointer() {
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (requested != nullptr && !Requested(requested, "wayland")) {
        return;
    }
    if (ProbeWaylandPointer() != WaylandPointer::Missing) {
        return;
    }
    if (Set("DISPLAY") && (requested == nullptr || Requested(requested, "x11"))) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        return;
    }
    throw RuntimeError(ErrorKind::Toolkit,
                       "Cannot open a display: the Wayland compositor offers no pointer (no seat with a "
                       "mouse or touchpad), and the beads are moved with one. Connect a pointer to the "
                       "compositor, or run the program on an X11 display (set DISPLAY)");
}

}  // namespace

void StartVideo() {
    // The first press on an unfocused window starts a drag, as users expect.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Keep the pointer captured while a button is down, also outside the window.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    // The run loop never stops, so a screen saver may still start.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    AvoidWaylandWithoutPointer();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        const std::string sdlError = SDL_GetError();
        throw RuntimeError(ErrorKind::Toolkit, "Cannot open a display: " + WhyNoDisplayOpens(sdlError));
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (IsInvisibleDriver(driver) && !Requested(std::getenv("SDL_VIDEODRIVER"), driver))) {
        SDL_Quit();
        throw RuntimeError(ErrorKind::Toolkit,
                           "Cannot open a display: " +
                               WhyNoDisplayOpens("no X11 or Wayland video driver of SDL could start"));
    }
    // The window surface in plain memory, sent to the X server as it is: backed by OpenGL it would
    // load a GL driver the program does not use, with its threads, and fail past 16384 pixels.
    // SDL 2.26 has no such surface of its own on Wayland, only one through a texture, which needs
    // the GL driver there. SDL reads the hint when the window surface is first asked for.
    if (SDL_strcmp(driver, "wayland") != 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
}

void StopVideo() { SDL_Quit(); }

}  // namespace korvelin
