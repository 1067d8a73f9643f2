// Which backend runs on which video driver: one row a system, each where this build holds the system.
#include "backend_table.hpp"

#include <array>

#include "plain/plain_backend.hpp"
#include "platform.hpp"
#include "video_driver.hpp"

#if KORVELIN_X11
#include "x11/x11_backend.hpp"
#endif
#if KORVELIN_WAYLAND
#include "wayland/wayland_backend.hpp"
#endif
#if KORVELIN_WEB
#include "web/web_backend.hpp"
#endif
#if KORVELIN_WINDOWS
#include "windows/windows_backend.hpp"
#endif

namespace korvelin {
namespace {

template <class SystemBackend>
std::unique_ptr<Backend> Make() {
    return std::make_unique<SystemBackend>();
}

// SDL's global mouse state is the display's own: the X server's, or macOS's.
std::unique_ptr<Backend> MakePlainWithTheDisplaysButtons() {
    return std::make_unique<PlainBackend>(PlainBackend::Buttons::Display);
}

#if !KORVELIN_WAYLAND
// Wayland in a build without its client library: SDL's surface through a texture SDL scales to the output.
std::unique_ptr<Backend> MakePlainThroughATexture() {
    return std::make_unique<PlainBackend>(PlainBackend::Buttons::SdlOnly, PlainBackend::Surface::ScaledTexture);
}
#endif

std::unique_ptr<Backend> MakePlain() { return std::make_unique<PlainBackend>(); }

constexpr BackendRow Rows[] = {
#if KORVELIN_X11
    {"x11", "X11Backend", Make<X11Backend>},
#else
    {"x11", "PlainBackend with the display's buttons", MakePlainWithTheDisplaysButtons},
#endif
#if KORVELIN_WAYLAND
    {"wayland", "WaylandBackend", Make<WaylandBackend>},
#else
    {"wayland", "PlainBackend through a texture", MakePlainThroughATexture},
#endif
#if KORVELIN_WEB
    {"emscripten", "WebBackend", Make<WebBackend>},
#endif
#if KORVELIN_WINDOWS
    {"windows", "WindowsBackend", Make<WindowsBackend>},
#endif
    {"cocoa", "PlainBackend with the display's buttons", MakePlainWithTheDisplaysButtons},
};

constexpr BackendRow AnyOtherDriver = {"", "PlainBackend", MakePlain};

// Drivers SDL can start that show nothing a user could see: a program on one runs unseen.
constexpr std::array<const char*, 2> DriversShowingNothing = {"offscreen", "dummy"};

}  // namespace

std::span<const BackendRow> BackendRows() { return Rows; }

const BackendRow* BackendRowFor(std::string_view driver, const char* requestedDrivers) {
    for (const char* unseen : DriversShowingNothing) {
        if (driver == unseen && !DriverRequested(requestedDrivers, unseen)) {
            return nullptr;
        }
    }
    for (const BackendRow& row : Rows) {
        if (row.driver == driver) {
            return &row;
        }
    }
    return &AnyOtherDriver;
}

}  // namespace korvelin
