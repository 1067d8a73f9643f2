// SIGIO on the compositor's connection, and what a drain leaves unread on it.
#include "wayland/wayland_backend.hpp"

#include <poll.h>
#include <wayland-client.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include "sdl_check.hpp"

namespace korvelin {

std::uint32_t WaylandBackend::WindowFlags() const {
    // SDL gives the window a buffer at the output's scale and enlarges the picture into it, nearest pixel first.
    return PlainBackend::WindowFlags() | SDL_WINDOW_ALLOW_HIGHDPI;
}

void WaylandBackend::Attach(SDL_Window* window) {
    PlainBackend::Attach(window);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
        ThrowSdlError("SDL_GetWindowWMInfo");
    }
    connection_ = wl_display_get_fd(info.info.wl.display);
    signal_.emplace(connection_);
    if (!signal_->Armed()) {
        signal_.reset();
    }
}

bool WaylandBackend::InputMayWait() const {
    // SDL's drain leaves the client library's queue empty, and whatever fills it again was read from the
    // connection, so it arrived after the last Forget or was still waiting at the end of the drain (see
    // Drained): the flag alone tells.
    return !signal_ || InputSignal::Arrived();
}

void WaylandBackend::PumpSdl() {
    InputSignal::Forget();
    const InputSignal::Held held;
    SDL_PumpEvents();
}

void WaylandBackend::Drained() {
    // One read of SDL's pump takes at most a buffer's worth, and what it left arrived before the last Forget,
    // so no new SIGIO will tell of it.
    pollfd watched{.fd = connection_, .events = POLLIN, .revents = 0};
    if (signal_ && poll(&watched, 1, 0) > 0) {
        InputSignal::NoteArrival();
    }
}

}  // namespace korvelin
