// An X11 desktop's scale, from GDK_SCALE and the Xft.dpi resource.
#pragma once

#include <optional>
#include <string_view>

namespace korvelin {

/// The value of the Xft.dpi resource in the text of an X resource database (the root
/// window's RESOURCE_MANAGER), or nothing when it holds none or no number.
[[nodiscard]] std::optional<double> XftDpi(std::string_view resources);

/// The scale of an X11 desktop: GDK_SCALE when it is set to a number, else Xft.dpi / 96,
/// else 1; within ScaleWithin's bounds.
[[nodiscard]] double X11DesktopScale(const char* gdkScale, std::string_view resources);

}  // namespace korvelin
