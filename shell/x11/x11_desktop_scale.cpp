// Reading GDK_SCALE and Xft.dpi.
#include "x11/x11_desktop_scale.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "desktop_scale.hpp"

namespace korvelin {
namespace {

// Turns two desktop settings, both given as text, into one scale factor. X11DesktopScale tries its
// first argument, then the resource line that XftDpi finds, and settles on 1. Both texts go
// through Number, so a setting that is not wholly a number counts as absent.
constexpr std::string_view Blanks = " \t";

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

// The whole text as one number, or nothing: only the plain decimal forms are let through to std::strtod, which
// would take hexadecimal, infinities and NaN too.
std::optional<double> Number(std::string_view text) {
    text = Trimmed(text);
    if (text.empty() || text.front() == '+' || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string digits(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(digits.c_str(), &end);
    // strtod stops at the first character it cannot use: "1.5.2" passes the filter above but is
    // read only up to "1.5", and so is refused.
    if (errno == ERANGE || end != digits.c_str() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<double> XftDpi(std::string_view resources) {
    constexpr std::string_view Name = "Xft.dpi";
    while (!resources.empty()) {
        const auto end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
        const auto colon = line.find(':');
        if (colon != std::string_view::npos && Trimmed(line.substr(0, colon)) == Name) {
            // The first line of that name decides, even where its value is no number.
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
        // "Xft.dpi: 144" gives 144 / 96 = 1.5 here.
        return ScaleWithin(*dpi / BaseDpi);
    }
    return 1.0;
}

}  // namespace korvelin
