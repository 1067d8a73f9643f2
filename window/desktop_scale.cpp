// Keeping a scale within its bounds, and within the room the screen has.
#include "desktop_scale.hpp"

#include <algorithm>
#include <cmath>

namespace korvelin {

double ScaleWithin(double factor) {
    if (!std::isfinite(factor) || factor <= 0.0) {
        return 1.0;
    }
    return std::clamp(factor, 1.0, static_cast<double>(MostScale));
}

double FittingScale(double asked, int width, int height, int roomWidth, int roomHeight) {
    // width x s <= roomWidth makes the rounded width no wider either.
    const double fits = std::min(static_cast<double>(roomWidth) / width, static_cast<double>(roomHeight) / height);
    return std::max(1.0, std::min(asked, fits));
}

}  // namespace korvelin
