// The desktop's scale as screen pixels per pixel at 96 dpi, from what each platform says.
#pragma once

#include <optional>
#include <string_view>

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

/// The value of the Xft.dpi resource in the text of an X resource database (the root
/// window's RESOURCE_MANAGER), or nothing when it holds none or no number.
[[nodiscard]] std::optional<double> XftDpi(std::string_view resources);

/// The scale of an X11 desktop: GDK_SCALE when it is set to a number, else Xft.dpi / 96,
/// else 1.
[[nodiscard]] double X11DesktopScale(const char* gdkScale, std::string_view resources);

}  // namespace korvelin
