// The desktop's scale as a whole number of screen pixels per pixel at 96 dpi, from what each platform says.
#pragma once

#include <optional>
#include <string_view>

namespace korvelin {

/// Pixels at 96 dpi, the size the window is described in.
inline constexpr double BaseDpi = 96.0;
/// The largest scale taken: beyond it a window would need gigabytes, whatever a setting claims.
inline constexpr int MostScale = 8;

/// The nearest whole scale to `factor`, halves up, kept within 1 ... MostScale; 1 for
/// anything that is not a positive finite number.
[[nodiscard]] int WholeScale(double factor);

/// The value of the Xft.dpi resource in the text of an X resource database (the root
/// window's RESOURCE_MANAGER), or nothing when it holds none or no number.
[[nodiscard]] std::optional<double> XftDpi(std::string_view resources);

/// The scale of an X11 desktop: GDK_SCALE when it is set to a number, else Xft.dpi in
/// steps of 96 dpi, else 1.
[[nodiscard]] int X11DesktopScale(const char* gdkScale, std::string_view resources);

}  // namespace korvelin
