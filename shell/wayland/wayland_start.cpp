// The compositor asked what it offers before SDL starts, and SDL sent to X11 where it cannot carry the window.
#include "wayland/wayland_start.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

#include <SDL.h>

#include "checked.hpp"
#include "video_driver.hpp"
#include "wayland/wayland_frame_plugin.hpp"
#include "wayland/wayland_probe.hpp"

namespace korvelin {
namespace {

// How long a compositor may take to list its globals, ms.
constexpr int AnswerTimeoutMs = 10000;

// With nowhere to look for a compositor, SDL's Wayland driver would only have the client library say so on stderr,
// before the program's own words: SDL tries its other drivers, but those that show nothing, which want naming.
void TryEveryDriverButWayland() {
    std::string drivers;
    for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index) {
        const std::string_view driver = SDL_GetVideoDriver(index);
        if (driver != "wayland" && driver != "offscreen" && driver != "dummy" && driver != "evdev") {
            drivers.append(driver).append(",");
        }
    }
    if (!drivers.empty()) {
        drivers.pop_back();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
}

}  // namespace

void AvoidUnfitWayland() {
    // sdl2-compat makes SDL3 count a Wayland window in the output's pixels, so that at scale 2 it shows at half
    // size and its picture at scale 1; SDL 2 and SDL3's own default count it in the compositor's logical pixels,
    // the buffer at the output's scale. sdl2-compat sets its value inside SDL_Init, so only an override outlasts
    // it; a value the user set in the environment stands. SDL 2 knows no such hint.
    if (std::getenv("SDL_VIDEO_WAYLAND_SCALE_TO_DISPLAY") == nullptr) {
        SDL_SetHintWithPriority("SDL_VIDEO_WAYLAND_SCALE_TO_DISPLAY", "0", SDL_HINT_OVERRIDE);
    }
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (requested != nullptr && !DriverRequested(requested, "wayland")) {
        return;
    }
    if (requested == nullptr && !WaylandCanBeFound()) {
        TryEveryDriverButWayland();
        return;
    }
    const WaylandProbe probe = ProbeWayland(AnswerTimeoutMs);
    if (probe.verdict == WaylandProbe::Verdict::Fit) {
        ChooseTheCairoFrame();
    }
    if (probe.verdict == WaylandProbe::Verdict::Unreached || probe.verdict == WaylandProbe::Verdict::Fit) {
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && display[0] != '\0' && (requested == nullptr || DriverRequested(requested, "x11"))) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        return;
    }
    throw RuntimeError(ErrorKind::Toolkit, "Cannot open a display: the Wayland compositor at \"" + probe.display +
                                               "\" " + probe.trouble +
                                               ". Run the program on another compositor, or on an X11 display "
                                               "(set DISPLAY)");
}

}  // namespace korvelin
