// Asking a Wayland compositor, before SDL meets it, whether it offers a pointer.
#pragma once

namespace korvelin {

enum class WaylandPointer {
    /// No compositor answered (none runs, or it failed): SDL tries on its own and reports.
    Unknown,
    /// Some seat of the compositor has a pointer.
    Offered,
    /// The compositor has no seat, or none with a pointer.
    Missing,
};

/// Connects to the compositor SDL would use, lists its seats and their capabilities, and
/// disconnects. Without a seat SDL 2.26 crashes inside SDL_Init, so this comes first.
WaylandPointer ProbeWaylandPointer();

}  // namespace korvelin
