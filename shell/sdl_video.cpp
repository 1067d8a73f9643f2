// SDL start-up: the hints the window relies on, each display system readied, and display-less drivers refused.
#include "sdl_video.hpp"

#include <string>

#include <SDL.h>

#include "backend_choice.hpp"
#include "checked.hpp"
#include "process_edge.hpp"

namespace korvelin {

std::unique_ptr<Backend> StartVideo() {
    // The first press on an unfocused window starts a drag, as users expect.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Keep the pointer captured while a button is down, also outside the window (on X11 the backend does it, see
    // X11PointerCapture).
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    // The run loop never stops, so a screen saver may still start.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The program tells a failure of the display in its own words; SDL3 also logs some of them itself (a
    // compositor gone, for one), a line of its own before the program's.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_VIDEO, SDL_LOG_PRIORITY_CRITICAL);
    EndAtOnceOnTermination();
    try {
        PrepareDisplays();
    } catch (...) {
        LeaveTerminationToSdl();
        throw;
    }
    LeaveTerminationToSdl();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        const std::string sdlError = SDL_GetError();
        throw RuntimeError(ErrorKind::Toolkit, "Cannot open a display: " + WhyNoDisplayOpens(sdlError));
    }
    EndOnHangUpAsOnTermination();
    std::unique_ptr<Backend> backend;
    try {
        backend = ChooseBackend(SDL_GetCurrentVideoDriver());
    } catch (...) {
        SDL_Quit();
        throw;
    }
    if (backend == nullptr) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string started = driver != nullptr ? driver : "";
        SDL_Quit();
        throw RuntimeError(ErrorKind::Toolkit,
                           "Cannot open a display: " + WhyNoDisplayOpens("SDL started only its \"" + started +
                                                                         "\" video driver, which shows no window"));
    }
    // The window surface in plain memory, sent to the display as it is: backed by OpenGL it would load a GL
    // driver the program does not use, with its threads, and fail past 16384 pixels. SDL reads the hint when
    // the window surface is first asked for.
    if (backend->RequestedWindow().plainMemorySurface) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    return backend;
}

void StopVideo() { SDL_Quit(); }

}  // namespace korvelin
