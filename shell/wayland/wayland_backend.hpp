// The backend for a Wayland compositor: its connection watched beside SDL's use of it.
#pragma once

#include <optional>

struct wl_display;

#include "plain/plain_backend.hpp"
#include "posix/input_signal.hpp"

namespace korvelin {

/// On Wayland the pump looks at the compositor's connection cheaply (SIGIO), a connection the compositor
/// broke ends the program in words, and SDL scales the window's buffer to the output itself, so the
/// program's own scale stays 1.
class WaylandBackend final : public PlainBackend {
public:
    [[nodiscard]] std::uint32_t WindowFlags() const override;
    /// SDL has no window surface in plain memory on Wayland, only one through a texture, which needs the
    /// GL driver there.
    [[nodiscard]] bool PlainMemorySurface() const override { return false; }
    void Attach(SDL_Window* window) override;

    [[nodiscard]] bool InputMayWait() const override;
    [[nodiscard]] bool WatchingInput() const override { return signal_.has_value(); }
    void PumpSdl() override;
    void Drained() override;

private:
    wl_display* display_ = nullptr;
    int connection_ = -1;
    /// Empty where the system would not arm SIGIO: then every pass pumps.
    std::optional<InputSignal> signal_;
};

}  // namespace korvelin
