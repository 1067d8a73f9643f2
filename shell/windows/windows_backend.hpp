// The backend for Windows: the monitor's DPI, the display's own idea of the buttons, a pump that waits its turn,
// and, under wine, the X window's loss.
#pragma once

#include <cstdint>
#include <memory>

#include "plain/plain_backend.hpp"

namespace korvelin {

class WineWindowWatch;

/// On Windows SDL's global mouse state is the system's own, and the scale is the monitor's DPI. No check of
/// waiting input is cheaper than SDL's pump itself (under wine each costs some 17 us, as much as the pump), so
/// SDL pumps at most every PumpIntervalUs: a pointer event is handled within a tenth of a millisecond, far below
/// a display refresh, and the passes between pump nothing. A process that can make no window is refused as it
/// starts, in words that name the cause. Under wine, whose window is an X window that another X client may
/// destroy with nothing said to Windows, the pump looks every WindowLookIntervalMs for the X window's loss, which
/// then ends the program as on X11.
class WindowsBackend final : public PlainBackend {
public:
    static constexpr std::uint64_t PumpIntervalUs = 100;
    static constexpr std::uint64_t WindowLookIntervalMs = 20;

    /// Raises RuntimeError where this process can make no window.
    WindowsBackend();
    ~WindowsBackend() override;
    WindowsBackend(const WindowsBackend&) = delete;
    WindowsBackend& operator=(const WindowsBackend&) = delete;

    void Attach(SDL_Window* window) override;
    [[nodiscard]] ScreenScaling ScreenScale() const override;

    [[nodiscard]] bool InputMayWait() const override;
    [[nodiscard]] InputWatch WatchOnInput() const override { return {.looks = true}; }
    void PumpSdl() override;

    void ShowWindow() override;
    void CheckWindow() const override;

private:
    // The performance counter costs some 100 ns under wine: it is read every so many passes only.
    static constexpr std::uint32_t PassesPerCounterRead = 64;

    std::uint64_t pumpIntervalCounts_;
    std::uint64_t windowLookIntervalCounts_;
    // The pass's own bookkeeping of when it last looked and pumped, kept by the look itself.
    mutable std::uint32_t passesLeft_ = 1;
    std::uint64_t lastPumpCount_ = 0;
    // Under wine only; a look asks wine's server, tens of microseconds.
    std::unique_ptr<WineWindowWatch> watch_;
    std::uint64_t lastWindowLookCount_ = 0;
    bool windowGone_ = false;
};

}  // namespace korvelin
