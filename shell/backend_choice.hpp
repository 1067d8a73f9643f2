// The one place that knows every display system: what each does before SDL starts, and which one runs.
#pragma once

#include <memory>
#include <string>

#include "backend.hpp"

namespace korvelin {

/// Before SDL's video starts, each display system this build holds readies itself: X11 takes Xlib's error
/// handlers, Wayland asks the compositor whether it can carry the window (and may send SDL to X11 instead). Raises
/// RuntimeError when no system SDL may start on can be played.
void PrepareDisplays();

/// Before a run-time error's message box: lets SDL show it on any display the environment names, whatever
/// SDL_VIDEODRIVER asked for. False where the box is not to be shown at all: the one display named was found not
/// to answer, and the box would wait on it for ever.
[[nodiscard]] bool OfferTheBoxOnTheNamedDisplays();

/// Why no display could be opened, in words that name the display and the cause; `sdlError` is what SDL said,
/// for a cause nothing else explains.
[[nodiscard]] std::string WhyNoDisplayOpens(const std::string& sdlError);

/// The backend for SDL's video driver `driver`, which has started; null for a driver that shows no window a
/// user could see (offscreen, dummy), unless SDL_VIDEODRIVER asked for it by name.
[[nodiscard]] std::unique_ptr<Backend> ChooseBackend(const char* driver);

}  // namespace korvelin
