// Starting SDL's video on a real display, and nowhere else, with the backend for the display it found.
#pragma once

#include <memory>

#include "backend.hpp"

namespace korvelin {

/// Initialises SDL's video subsystem and chooses the backend for its driver. Raises RuntimeError in clear
/// words when no real display can be opened, instead of running invisibly on an offscreen driver.
[[nodiscard]] std::unique_ptr<Backend> StartVideo();

/// Shuts SDL down; safe to call when StartVideo failed or was never called.
void StopVideo();

}  // namespace korvelin
