// The backend for a Wayland compositor: its connection watched beside SDL's use of it, the picture of its own.
#pragma once

#include <memory>

#include "plain/plain_backend.hpp"
#include "posix/input_signal.hpp"
#include "wayland/wayland_shared_picture.hpp"

struct wl_display;

namespace korvelin {

/// On Wayland the pump looks at the compositor's connection cheaply (SIGIO), a connection the compositor
/// broke ends the program in words, and the picture goes to the compositor in shared memory of the program's
/// own: SDL has no window surface in plain memory there, only one through a texture, which needs a GL driver.
/// The compositor counts the window and the pointer in its logical pixels, so the program's own scale stays 1;
/// the picture is drawn at the output's scale, whole or fractional, in as many pixels as SDL gives the buffer.
class WaylandBackend final : public PlainBackend {
public:
    /// SDL is handed the Vulkan stand-in, so that the window it makes starts no GL driver.
    WaylandBackend();

    [[nodiscard]] WindowRequest RequestedWindow() const override;
    void Attach(SDL_Window* window) override;
    [[nodiscard]] double PictureScale(double screenScale) const override;

    [[nodiscard]] bool InputMayWait() const override;
    /// SIGIO's flag, raised too while data waits unread on the connection after a drain (Drained).
    [[nodiscard]] InputWatch WatchOnInput() const override {
        return {.looks = signal_ != nullptr, .flag = signal_ ? &InputSignal::Flag() : nullptr};
    }
    void PumpSdl() override;
    void Drained() override;

private:
    wl_display* display_ = nullptr;
    int connection_ = -1;
    /// Empty where the system would not arm SIGIO: then every pass pumps.
    std::unique_ptr<InputSignal> signal_;
    std::unique_ptr<WaylandSharedPicture> picture_;
};

}  // namespace korvelin
