// The compositor asked for a pointer before SDL starts, and SDL sent to X11 where it has none.
#include "wayland/wayland_start.hpp"

#include <cstdlib>

#include <SDL.h>

#include "checked.hpp"
#include "video_driver.hpp"
#include "wayland/wayland_seat.hpp"

namespace korvelin {

void AvoidWaylandWithoutPointer() {
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (requested != nullptr && !DriverRequested(requested, "wayland")) {
        return;
    }
    if (ProbeWaylandPointer() != WaylandPointer::Missing) {
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && display[0] != '\0' && (requested == nullptr || DriverRequested(requested, "x11"))) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        return;
    }
    throw RuntimeError(ErrorKind::Toolkit,
                       "Cannot open a display: the Wayland compositor offers no pointer (no seat with a "
                       "mouse or touchpad), and the beads are moved with one. Connect a pointer to the "
                       "compositor, or run the program on an X11 display (set DISPLAY)");
}

}  // namespace korvelin
