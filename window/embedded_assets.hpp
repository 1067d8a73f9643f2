// The pictures built into the executable: the bead picture and the window icon.
#pragma once

#include <span>

namespace korvelin {

/// The bytes of assets/bead.gif.
[[nodiscard]] std::span<const unsigned char> BeadPicture();
/// The bytes of assets/korvelin.ico.
[[nodiscard]] std::span<const unsigned char> WindowIcon();

}  // namespace korvelin
