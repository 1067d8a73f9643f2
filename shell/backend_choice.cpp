// The selection point: each display system's start-up and failure words, and the backend for SDL's driver.
#include "backend_choice.hpp"

#include <cstdlib>
#include <string_view>

#include <SDL.h>

#include "plain/plain_backend.hpp"
#include "platform.hpp"
#include "video_driver.hpp"

#if KORVELIN_X11
#include "x11/x11_backend.hpp"
#include "x11/x11_display_probe.hpp"
#include "x11/x11_errors.hpp"
#endif
#if KORVELIN_WAYLAND
#include "wayland/wayland_backend.hpp"
#include "wayland/wayland_start.hpp"
#endif
#if KORVELIN_WEB
#include "web/web_backend.hpp"
#endif
#if KORVELIN_WINDOWS
#include "windows/windows_backend.hpp"
#endif

namespace korvelin {
namespace {

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

void PrepareDisplays() {
#if KORVELIN_X11
    WatchX11Errors();
#endif
#if KORVELIN_WAYLAND
    AvoidUnfitWayland();
#endif
#if KORVELIN_X11
    // Where only an X display is named, SDL 2 opens X11; SDL3 tries Wayland first all the same, and the Wayland
    // client library then complains on stderr of a runtime folder with no compositor that anyone named.
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool anyDriver = requested == nullptr || requested[0] == '\0';
    if (Named("DISPLAY") && !Named("WAYLAND_DISPLAY") && !Named("WAYLAND_SOCKET") && anyDriver) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // Where SDL is to open X11, the screen is looked at before it does.
    if (Named("DISPLAY") && DriverRequested(SDL_GetHint(SDL_HINT_VIDEODRIVER), "x11")) {
        RefuseAPaletteScreen(std::getenv("DISPLAY"));
    }
#endif
}

void OfferTheBoxOnTheNamedDisplays() {
    // SDL 2.32 and SDL3 show a box only through the drivers SDL_VIDEODRIVER names, and the driver named may be the
    // very one that failed to start. The box goes to the displays the environment names instead, X11 first (SDL3
    // shows a Wayland box through another program); none named, SDL tries every driver it has.
    std::string drivers;
#if KORVELIN_X11
    if (Named("DISPLAY")) {
        drivers += "x11,";
    }
#endif
#if KORVELIN_WAYLAND
    if (Named("WAYLAND_DISPLAY") || Named("WAYLAND_SOCKET")) {
        drivers += "wayland,";
    }
#endif
    if (!drivers.empty()) {
        drivers.pop_back();
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
}

std::string WhyNoDisplayOpens(const std::string& sdlError) {
    if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) {
        return "no display is named: neither DISPLAY nor WAYLAND_DISPLAY is set, so there is nowhere to show "
               "the window";
    }
#if KORVELIN_X11
    if (Named("DISPLAY")) {
        return WhyX11DisplayFails(std::getenv("DISPLAY"), sdlError);
    }
#endif
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return "the display \"" + std::string(wayland != nullptr ? wayland : "") + "\" cannot be opened: " + sdlError;
}

std::unique_ptr<Backend> ChooseBackend(const char* driver) {
    if (driver == nullptr) {
        return nullptr;
    }
    const std::string_view name = driver;
#if KORVELIN_X11
    if (name == "x11") {
        return std::make_unique<X11Backend>();
    }
#endif
#if KORVELIN_WAYLAND
    if (name == "wayland") {
        return std::make_unique<WaylandBackend>();
    }
#endif
#if KORVELIN_WEB
    if (name == "emscripten") {
        return std::make_unique<WebBackend>();
    }
#endif
#if KORVELIN_WINDOWS
    if (name == "windows") {
        return std::make_unique<WindowsBackend>();
    }
#endif
    // Drivers that open no window a user could see are refused unless asked for by name (the tests' dummy).
    if ((name == "offscreen" || name == "dummy") && !DriverRequested(std::getenv("SDL_VIDEODRIVER"), driver)) {
        return nullptr;
    }
    // SDL's global mouse state is the display's own on macOS, and on X11 in a build without Xlib of its own;
    // Wayland in a build without its client library takes SDL's surface through a texture.
    if (name == "wayland") {
        return std::make_unique<PlainBackend>(PlainBackend::Buttons::SdlOnly, PlainBackend::Surface::ScaledTexture);
    }
    return std::make_unique<PlainBackend>(name == "cocoa" || name == "x11" ? PlainBackend::Buttons::Display
                                                                           : PlainBackend::Buttons::SdlOnly);
}

}  // namespace korvelin
