// The backend for Windows: the monitor's DPI, the display's own idea of the buttons, and a pump that waits its turn.
#pragma once

#include <cstdint>

#include "plain/plain_backend.hpp"

namespace korvelin {

/// On Windows SDL's global mouse state is the system's own, and the scale is the monitor's DPI. No check of
/// waiting input is cheaper than SDL's pump itself (under wine each costs some 17 us, as much as the pump), so
/// SDL pumps at most every PumpIntervalUs: a pointer event is handled within a tenth of a millisecond, far below
/// a display refresh, and the passes between pump nothing. A process that can make no window is refused as it
/// starts, in words that name the cause.
class WindowsBackend final : public PlainBackend {
public:
    static constexpr std::uint64_t PumpIntervalUs = 100;

    /// Raises RuntimeError where this process can make no window.
    WindowsBackend();

    [[nodiscard]] ScreenScaling ScreenScale() const override;

    [[nodiscard]] bool InputMayWait() const override;
    [[nodiscard]] InputWatch WatchOnInput() const override { return {.looks = true}; }
    void PumpSdl() override;

private:
    // The performance counter costs some 100 ns under wine: it is read every so many passes only.
    static constexpr std::uint32_t PassesPerCounterRead = 64;

    std::uint64_t pumpIntervalCounts_;
    // The pass's own bookkeeping of when it last looked and pumped, kept by the look itself.
    mutable std::uint32_t passesLeft_ = 1;
    std::uint64_t lastPumpCount_ = 0;
};

}  // namespace korvelin
