// Whether a list of SDL video drivers, as SDL_VIDEODRIVER takes it, names one driver.
#pragma once

#include <algorithm>
#include <string_view>

#include <SDL.h>

namespace korvelin {

/// SDL takes a comma-separated list of drivers, in any case; null or empty names none.
[[nodiscard]] inline bool DriverRequested(const char* requested, const char* driver) {
    std::string_view rest = requested != nullptr ? requested : "";
    while (!rest.empty()) {
        const std::string_view name = rest.substr(0, rest.find(','));
        if (SDL_strncasecmp(name.data(), driver, name.size()) == 0 && driver[name.size()] == '\0') {
            return true;
        }
        rest.remove_prefix(std::min(rest.size(), name.size() + 1));
    }
    return false;
}

}  // namespace korvelin
