// The table of backends: for each video driver of SDL's, the backend that runs the program on it.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "backend.hpp"

namespace korvelin {

/// One video driver of SDL's and the backend made for it. A system's row is in the table only where this build
/// holds the system (platform.hpp); a driver with no row takes the plain backend.
struct BackendRow {
    /// SDL's name for the driver, as SDL_GetCurrentVideoDriver gives it.
    std::string_view driver;
    /// The backend's class, and how it is set up where one class serves several drivers.
    std::string_view backend;
    /// Makes the backend, once SDL's video has started on the driver.
    std::unique_ptr<Backend> (*make)();
};

/// Every row of this build, in the order they are looked at.
[[nodiscard]] std::span<const BackendRow> BackendRows();

/// The row for SDL's driver `driver`, the plain backend's where it has none; null for a driver that shows no
/// window a user could see (offscreen, dummy) unless `requestedDrivers`, SDL_VIDEODRIVER's value, names it. The
/// refusal comes before the table: no row can lift it.
[[nodiscard]] const BackendRow* BackendRowFor(std::string_view driver, const char* requestedDrivers);

}  // namespace korvelin
