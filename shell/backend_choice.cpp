// The selection point: each display system's start-up and failure words, and the backend for SDL's driver.
#include "backend_choice.hpp"

#include <cstdlib>
#include <string>

#include <SDL.h>

#include "backend_table.hpp"
#include "checked.hpp"
#include "platform.hpp"
#include "video_driver.hpp"

#if KORVELIN_X11
#include "x11/x11_display_probe.hpp"
#include "x11/x11_errors.hpp"
#include "x11/x11_socket_probe.hpp"
#endif
#if KORVELIN_WAYLAND
#include "wayland/wayland_start.hpp"
#endif
#if KORVELIN_WINDOWS
#include "windows/under_wine.hpp"
#endif

namespace korvelin {
namespace {

#if KORVELIN_X11
// How long an X server may take to answer a connection, ms: as long as a Wayland compositor may take to list its
// globals.
constexpr int AnswerTimeoutMs = 10000;
#endif

// Whether the environment names `variable`; a page's build, which has no display to name, uses it nowhere.
[[maybe_unused]] bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

#if KORVELIN_X11
// Set once the X server DISPLAY names was found not to answer: no message box is to wait on it.
bool x11DoesNotAnswer = false;
#endif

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
    // Where SDL is to open X11, the server is tried with a deadline, and the screen looked at, before it does:
    // Xlib waits for ever on a server that never answers.
    if (Named("DISPLAY") && DriverRequested(SDL_GetHint(SDL_HINT_VIDEODRIVER), "x11")) {
        const std::string display = std::getenv("DISPLAY");
        if (const std::string trouble = WhyXServerDoesNotAnswer(display, AnswerTimeoutMs); !trouble.empty()) {
            x11DoesNotAnswer = true;
            Raise(ErrorKind::Toolkit, "Cannot open a display: the X server at \"" + display + "\" " + trouble);
        }
        RefuseAPaletteScreen(display);
    }
#endif
}

bool OfferTheBoxOnTheNamedDisplays() {
    // SDL 2.32 and SDL3 show a box only through the drivers SDL_VIDEODRIVER names, and the driver named may be the
    // very one that failed to start. The box goes to the displays the environment names instead, X11 first (SDL3
    // shows a Wayland box through another program); none named, SDL tries every driver it has. No box where the only
    // display named was found not to answer.
    std::string drivers;
    bool skipped = false;
#if KORVELIN_X11
    if (Named("DISPLAY")) {
        // Xlib would wait for ever on a server that does not answer.
        if (x11DoesNotAnswer) {
            skipped = true;
        } else {
            drivers += "x11,";
        }
    }
#endif
#if KORVELIN_WAYLAND
    if (Named("WAYLAND_DISPLAY") || Named("WAYLAND_SOCKET")) {
        drivers += "wayland,";
    }
#endif
    if (drivers.empty() && skipped) {
        return false;
    }
    if (!drivers.empty()) {
        drivers.pop_back();
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
    return true;
}

std::string WhyNoDisplayOpens(const std::string& sdlError) {
#if KORVELIN_X11 || KORVELIN_WAYLAND
    if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) {
        return "no display is named: neither DISPLAY nor WAYLAND_DISPLAY is set, so there is nowhere to show "
               "the window";
    }
#endif
#if KORVELIN_X11
    if (Named("DISPLAY")) {
        return WhyX11DisplayFails(std::getenv("DISPLAY"), sdlError);
    }
#endif
#if KORVELIN_WAYLAND
    if (Named("WAYLAND_DISPLAY")) {
        return "the display \"" + std::string(std::getenv("WAYLAND_DISPLAY")) + "\" cannot be opened: " + sdlError;
    }
#endif
#if KORVELIN_WINDOWS
    // Windows has a desktop wherever a user is signed in; wine shows its windows on the X server DISPLAY names.
    const std::string said = sdlError.empty() ? "" : " (" + sdlError + ")";
    if (RunsUnderWine()) {
        if (!Named("DISPLAY")) {
            return "no display is named: wine shows the window on an X server, and DISPLAY, which names it, is not "
                   "set";
        }
        return "no X server answers at the display \"" + std::string(std::getenv("DISPLAY")) +
               "\" that DISPLAY names, or it refused wine's connection" + said;
    }
    return "Windows lets this program make no window: it runs where no desktop is, as a service does" + said;
#else
    return sdlError;
#endif
}

std::unique_ptr<Backend> ChooseBackend(const char* driver) {
    if (driver == nullptr) {
        return nullptr;
    }
    const BackendRow* row = BackendRowFor(driver, std::getenv("SDL_VIDEODRIVER"));
    return row != nullptr ? row->make() : nullptr;
}

}  // namespace korvelin
