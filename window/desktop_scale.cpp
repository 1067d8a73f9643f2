// Reading GDK_SCALE and Xft.dpi, and keeping a scale within its bounds.
#include "desktop_scale.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace korvelin {
namespace {

constexpr std::string_view Blanks = " \t";

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

// The whole text as one number, or nothing. std::strtod rather than std::from_chars, which the web build's
// libc++ lacks for floating point; only the plain decimal forms from_chars reads are let through to it.
std::optional<double> Number(std::string_view text) {
    text = Trimmed(text);
    if (text.empty() || text.front() == '+' || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string digits(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(digits.c_str(), &end);
    if (errno == ERANGE || end != digits.c_str() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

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

std::optional<double> XftDpi(std::string_view resources) {
    constexpr std::string_view Name = "Xft.dpi";
    while (!resources.empty()) {
        const auto end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
        const auto colon = line.find(':');
        if (colon != std::string_view::npos && Trimmed(line.substr(0, colon)) == Name) {
            return Number(line.substr(colon + 1));
        }
    }
    return std::nullopt;
}

double X11DesktopScale(const char* gdkScale, std::string_view resources) {
    if (gdkScale != nullptr) {
        if (const auto scale = Number(gdkScale)) {
            return ScaleWithin(*scale);
        }
    }
    if (const auto dpi = XftDpi(resources)) {
        return ScaleWithin(*dpi / BaseDpi);
    }
    return 1.0;
}

}  // namespace korvelin
