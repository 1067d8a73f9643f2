// The backend for a Wayland compositor: its connection watched beside SDL's use of it, the picture of its own.
#pragma once

#include <memory>

#include "plain/plain_backend.hpp"
#include "posix/input_signal.hpp"
#include "wayland/shm_picture.hpp"

struct wl_display;

namespace korvelin {

/// On Wayland the pump looks at the compositor's connection cheaply (SIGIO), a connection the compositor
/// broke ends the program in words, and the picture goes to the compositor in shared memory of the program's
/// own: SDL has no window surface in plain memory there, only one through a texture, which needs a GL driver.
/// The compositor counts the window and the pointer in its logical pixels, so the program's own scale stays 1;
/// the picture is drawn at the output's scale.
class WaylandBackend final : public PlainBackend {
public:
    /// SDL is handed the Vulkan stand-in, so that the window it makes starts no GL driver.
    WaylandBackend();

    [[nodiscard]] std::uint32_t WindowFlags() const override;
    /// SDL's window surface is not used at all.
    [[nodiscard]] bool PlainMemorySurface() const override { return false; }
    void Attach(SDL_Window* window) override;
    [[nodiscard]] double PictureScale(double screenScale) const override;

    [[nodiscard]] bool InputMayWait() const override;
    [[nodiscard]] bool WatchingInput() const override { return signal_ != nullptr; }
    void PumpSdl() override;
    void Drained() override;

    [[nodiscard]] SDL_Surface* WindowSurface() override;
    [[nodiscard]] bool Present(const SDL_Rect& changed) override;

private:
    wl_display* display_ = nullptr;
    int connection_ = -1;
    /// Empty where the system would not arm SIGIO: then every pass pumps.
    std::unique_ptr<InputSignal> signal_;
    std::unique_ptr<ShmPicture> picture_;
};

}  // namespace korvelin
