// The picture's scale from SDL's two sizes of the window, exact in the 120ths the fractional-scale protocol counts.
#include "wayland/wayland_picture_scale.hpp"

#include <cmath>

#include "window_description.hpp"

namespace korvelin {
namespace {

constexpr double Denominator = 120.0;

}  // namespace

double WaylandPictureScale(int logicalWidth, int logicalHeight, int pixelWidth, int pixelHeight,
                           ScaleCounting counting) {
    if (logicalWidth <= 0 || pixelWidth <= logicalWidth) {
        return 1.0;
    }
    const double ratio = static_cast<double>(pixelWidth) / logicalWidth;
    if (counting == ScaleCounting::Free) {
        return ratio;
    }
    // SDL's width is off the exact product by half a pixel at most, which across a window wider than 120 logical
    // pixels is less than half a 120th of the scale: the nearest 120th is the compositor's. A narrower window may
    // not tell it, and keeps the ratio.
    const double scale = std::round(ratio * Denominator) / Denominator;
    const bool givesBoth = ScaledPixels(logicalWidth, scale) == pixelWidth &&
                           ScaledPixels(logicalHeight, scale) == pixelHeight;
    return givesBoth ? scale : ratio;
}

}  // namespace korvelin
