// The window's scale from its monitor's DPI, SDL's pump at most every tenth of a millisecond, and no start where no
// window can be made; under wine, a watch on the X window.
#include "windows/windows_backend.hpp"

#include <SDL.h>

#include <optional>
#include <string>

#include "backend_choice.hpp"
#include "checked.hpp"
#include "desktop_scale.hpp"
#include "window_system_info.hpp"
#include "windows/under_wine.hpp"
#include "windows/window_probe.hpp"
#include "windows/wine_window_watch.hpp"

namespace korvelin {

WindowsBackend::WindowsBackend()
    : PlainBackend(Buttons::Display),
      pumpIntervalCounts_(SDL_GetPerformanceFrequency() * PumpIntervalUs / 1000000),
      windowLookIntervalCounts_(SDL_GetPerformanceFrequency() * WindowLookIntervalMs / 1000) {
    // SDL's video starts wherever Windows runs, and only its window would fail, in words that name no cause.
    if (const std::optional<std::string> refused = WhyNoWindowCanBeMade()) {
        Raise(ErrorKind::Toolkit, "Cannot open a display: " + WhyNoDisplayOpens(*refused));
    }
}

WindowsBackend::~WindowsBackend() = default;

void WindowsBackend::Attach(SDL_Window* window) {
    PlainBackend::Attach(window);
    if (RunsUnderWine()) {
        watch_ = std::make_unique<WineWindowWatch>(WindowSystemInfo(window).info.win.window);
    }
}

void WindowsBackend::ShowWindow() {
    PlainBackend::ShowWindow();
    // Wine has made the X window by now, and handles its loss only in a pump: the look here sees it before any
    // other client can destroy it unseen.
    if (watch_) {
        windowGone_ = watch_->XWindowGone();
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
    // Wine handles the X window's destruction inside the pump.
    SDL_PumpEvents();
    lastPumpCount_ = SDL_GetPerformanceCounter();
    if (watch_ && lastPumpCount_ - lastWindowLookCount_ >= windowLookIntervalCounts_) {
        lastWindowLookCount_ = lastPumpCount_;
        windowGone_ = windowGone_ || watch_->XWindowGone();
    }
}

void WindowsBackend::CheckWindow() const {
    if (windowGone_) {
        Raise(ErrorKind::Toolkit, "The window is gone: another program destroyed it");
    }
}

}  // namespace korvelin
