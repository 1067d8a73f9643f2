// A rectangle of a picture of 32-bit pixels copied into memory that a display server reads.
#pragma once

#include <SDL_rect.h>
#include <SDL_surface.h>

#include <cstddef>
#include <cstring>

namespace korvelin {

/// Copies `rect` of `from`, a picture of 32-bit pixels, to the same place in `to`, rows of `toStride` bytes of the
/// same pixels: the backends that paint in a picture of their own and hand the server a copy write it only while
/// the server is not reading it.
inline void CopyRectangle(const SDL_Surface& from, void* to, std::size_t toStride, const SDL_Rect& rect) {
    constexpr std::size_t PixelBytes = 4;
    const auto pitch = static_cast<std::size_t>(from.pitch);
    const std::size_t column = static_cast<std::size_t>(rect.x) * PixelBytes;
    const std::size_t rowBytes = static_cast<std::size_t>(rect.w) * PixelBytes;
    for (int row = rect.y; row < rect.y + rect.h; ++row) {
        const auto line = static_cast<std::size_t>(row);
        std::memcpy(static_cast<unsigned char*>(to) + line * toStride + column,
                    static_cast<const unsigned char*>(from.pixels) + line * pitch + column, rowBytes);
    }
}

}  // namespace korvelin
