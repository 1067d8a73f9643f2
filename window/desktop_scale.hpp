// The desktop's scale as screen pixels per pixel at 96 dpi: its bounds, and the scale at which the window fits.
#pragma once

namespace korvelin {

/// Pixels at 96 dpi, the size the window is described in.
inline constexpr double BaseDpi = 96.0;
/// The largest scale taken: beyond it a window would need gigabytes, whatever a setting claims.
inline constexpr int MostScale = 8;

/// `factor` kept within 1 ... MostScale; 1 for anything that is not a positive finite number.
[[nodiscard]] double ScaleWithin(double factor);

/// The largest scale not above `asked` at which a client area of `width` x `height` pixels at 96 dpi
/// (ScaledPixels) fits a room of `roomWidth` x `roomHeight` screen pixels: the screen's usable area
/// less the window's frame. At least 1, whatever the room.
[[nodiscard]] double FittingScale(double asked, int width, int height, int roomWidth, int roomHeight);

}  // namespace korvelin
