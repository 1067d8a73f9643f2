// The glass's brightness over the disc, its colour ramp and the picture's outline, as assets/make_assets.py has them.
#include "bead_design.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

namespace korvelin {
namespace {

// The picture the design was first drawn at, pixels.
constexpr int DesignSize = 32;

// The opaque columns, first and last, of each row of the 32-pixel picture; none for a wholly transparent row.
constexpr std::array<std::optional<std::pair<int, int>>, DesignSize> Spans{{
    std::nullopt, {{10, 21}}, {{8, 23}}, {{7, 24}}, {{6, 25}}, {{5, 26}}, {{4, 27}},  {{3, 28}},
    {{3, 28}},    {{2, 29}},  {{2, 29}}, {{2, 29}}, {{1, 30}}, {{1, 30}}, {{1, 30}},  {{1, 30}},
    {{1, 30}},    {{1, 30}},  {{1, 30}}, {{1, 30}}, {{1, 30}}, {{2, 29}}, {{2, 29}},  {{3, 28}},
    {{3, 28}},    {{4, 27}},  {{5, 26}}, {{6, 25}}, {{7, 24}}, {{8, 23}}, {{10, 21}}, std::nullopt,
}};

// The glass ramp from dark navy to pale lilac, in as many steps as the picture's palette has.
constexpr int RampLast = 206;
constexpr Rgb RampDark{11, 4, 122};
constexpr Rgb RampPale{194, 190, 245};

std::uint8_t RampChannel(int dark, int pale, int step) {
    return static_cast<std::uint8_t>((dark * (RampLast - step) + pale * step + RampLast / 2) / RampLast);
}

Rgb RampColour(int step) {
    return Rgb{RampChannel(RampDark.red, RampPale.red, step), RampChannel(RampDark.green, RampPale.green, step),
               RampChannel(RampDark.blue, RampPale.blue, step)};
}

double SmoothStep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Brightness 0 ... 1 of the glass at a point of the 32-pixel picture, in its pixels from the top left corner.
double Brightness(double x, double y) {
    // Disc coordinates: centre (0, 0), radius about 1, v grows downward.
    const double u = (x - 16.0) / 15.0;
    const double v = (y - 16.0) / 15.0;
    const double r = std::hypot(u, v);
    // Body: deep at the top, lighter toward the bottom; light gathered inside glows over the lower half.
    double t = 0.06 + 0.30 * SmoothStep(-1.0, 1.0, v);
    const double glow = std::exp(-(std::pow(u / 0.62, 2.0) + std::pow((v - 0.42) / 0.42, 2.0)));
    t += 0.56 * glow;
    // The rim darkens, most of all along the top edge.
    const double rim = SmoothStep(0.72, 1.0, r);
    t *= 1.0 - rim * (0.85 - 0.55 * SmoothStep(-0.6, 0.8, v));
    // Highlight: a short streak along the curve, up and to the right.
    const double cu = 0.40;
    const double cv = -0.54;
    const double angle = std::atan2(cv, cu) + std::acos(-1.0) / 2.0;
    const double du = u - cu;
    const double dv = v - cv;
    const double along = du * std::cos(angle) + dv * std::sin(angle);
    const double across = -du * std::sin(angle) + dv * std::cos(angle);
    const double streak = std::exp(-(std::pow(along / 0.24, 2.0) + std::pow(across / 0.075, 2.0)));
    t = std::max(t, 1.2 * streak);
    return std::clamp(t, 0.0, 1.0);
}

bool InOutline(double x, double y) {
    const int row = static_cast<int>(std::floor(y));
    const int column = static_cast<int>(std::floor(x));
    if (row < 0 || row >= DesignSize) {
        return false;
    }
    const auto& span = Spans[static_cast<std::size_t>(row)];
    return span.has_value() && column >= span->first && column <= span->second;
}

}  // namespace

std::vector<SpritePixel> BeadDesign(int size) {
    std::vector<SpritePixel> pixels;
    pixels.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    const double step = static_cast<double>(DesignSize) / size;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // The pixel's centre, in the 32-pixel picture's pixels.
            const double x = (column + 0.5) * step;
            const double y = (row + 0.5) * step;
            if (!InOutline(x, y)) {
                pixels.push_back(SpritePixel{Rgb{0, 0, 0}, false});
                continue;
            }
            // To the nearest step of the ramp, halves to even, as the picture's generator rounds.
            const auto ramp = static_cast<int>(std::nearbyint(Brightness(x, y) * RampLast));
            pixels.push_back(SpritePixel{RampColour(ramp), true});
        }
    }
    return pixels;
}

}  // namespace korvelin
