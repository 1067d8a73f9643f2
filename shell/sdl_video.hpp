// Starting SDL's video on a real display, and nowhere else.
#pragma once

namespace korvelin {

/// Initialises SDL's video subsystem. Raises RuntimeError in clear words when no real
/// display can be opened, instead of running invisibly on an offscreen driver.
void StartVideo();

/// Shuts SDL down; safe to call when StartVideo failed or was never called.
void StopVideo();

}  // namespace korvelin
