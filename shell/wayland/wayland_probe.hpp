// Asking a Wayland compositor, before SDL meets it, whether it offers what the window needs.
#pragma once

#include <string>

namespace korvelin {

struct WaylandProbe {
    enum class Verdict {
        /// No compositor could be reached (none runs there): SDL tries on its own and reports.
        Unreached,
        /// The compositor answered and lists a seat and everything the window is made of.
        Fit,
        /// The compositor answered, but lacks a seat or something the window is made of.
        Lacking,
        /// The compositor took the connection but broke it, answered garbage, or did not answer in time.
        Broken,
    };
    Verdict verdict = Verdict::Unreached;
    /// The display as the user would name it: WAYLAND_DISPLAY, or the default socket's name.
    std::string display;
    /// For Lacking and Broken, what is wrong, in words that follow the display's name.
    std::string trouble;
};

/// The display as the user would name it: WAYLAND_DISPLAY, or the default socket's name.
[[nodiscard]] std::string WaylandDisplayName();

/// Whether the client library has anywhere to look for a compositor: WAYLAND_SOCKET, a full path in
/// WAYLAND_DISPLAY, or XDG_RUNTIME_DIR. Where it has none, it says so on stderr as it fails.
[[nodiscard]] bool WaylandCanBeFound();

/// Connects to the compositor SDL would use, lists its globals in one roundtrip, the two within `timeoutMs`, and
/// disconnects; a descriptor WAYLAND_SOCKET hands over is only looked at. SDL 2.26 crashes inside SDL_Init on a
/// compositor without a seat and on one that hangs up, and every SDL on a WAYLAND_SOCKET that is no socket, so
/// this comes first.
[[nodiscard]] WaylandProbe ProbeWayland(int timeoutMs);

}  // namespace korvelin
