// The window's scale from its monitor's DPI, SDL's pump at most every tenth of a millisecond, and no start where no
// window can be made.
#include "windows/windows_backend.hpp"

#include <SDL.h>

#include <optional>
#include <string>

#include "backend_choice.hpp"
#include "checked.hpp"
#include "desktop_scale.hpp"
#include "windows/window_probe.hpp"

namespace korvelin {

WindowsBackend::WindowsBackend()
    : PlainBackend(Buttons::Display), pumpIntervalCounts_(SDL_GetPerformanceFrequency() * PumpIntervalUs / 1000000) {
    // SDL's video starts wherever Windows runs, and only its window would fail, in words that name no cause.
    if (const std::optional<std::string> refused = WhyNoWindowCanBeMade()) {
        Raise(ErrorKind::Toolkit, "Cannot open a display: " + WhyNoDisplayOpens(*refused));
    }
}

ScreenScaling WindowsBackend::ScreenScale() const {
    // Real figures only in a DPI-aware process (the manifest says so); Windows itself would otherwise stretch
    // the window and report 96.
    float dpi = 0.0F;
    const int display = SDL_GetWindowDisplayIndex(SdlWindow());
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) != 0) {
        return {};
    }
    return {.scale = ScaleWithin(static_cast<double>(dpi) / BaseDpi)};
}

bool WindowsBackend::InputMayWait() const {
    if (--passesLeft_ != 0) {
        return false;
    }
    passesLeft_ = PassesPerCounterRead;
    return SDL_GetPerformanceCounter() - lastPumpCount_ >= pumpIntervalCounts_;
}

void WindowsBackend::PumpSdl() {
    SDL_PumpEvents();
    lastPumpCount_ = SDL_GetPerformanceCounter();
}

}  // namespace korvelin
