// The title bar a compositor leaves to the client: drawn by libdecor's cairo plugin, which starts no toolkit.
#pragma once

namespace korvelin {

/// Before SDL starts on Wayland: where the compositor makes the client draw its frame, libdecor would take its
/// GTK plugin, which starts GTK and its threads (GLib's main context, dconf, a pool, fontconfig's loader). Where
/// libdecor's cairo plugin is installed, libdecor is pointed at it alone, unless LIBDECOR_PLUGIN_DIR already says
/// where to look.
void ChooseTheCairoFrame();

/// Once the window is made, and libdecor has loaded its plugin: the choice's traces go.
void ForgetTheFrameChoice();

}  // namespace korvelin
