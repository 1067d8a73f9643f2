// The compositor's connection watched (SIGIO, data a drain left, its loss), the picture in shared memory.
#include "wayland/wayland_backend.hpp"

#include <poll.h>
#include <wayland-client.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "checked.hpp"
#include "window_system_info.hpp"
#include "wayland/wayland_frame_plugin.hpp"
#include "wayland/wayland_picture_scale.hpp"
#include "wayland/wayland_vulkan_stand_in.hpp"
#include "wayland/wayland_probe.hpp"

namespace korvelin {

WaylandBackend::WaylandBackend() { LoadVulkanStandIn(); }

WindowRequest WaylandBackend::RequestedWindow() const {
    // High-DPI: SDL sizes the surface's buffer to the output's scale, whole or fractional, and the picture comes at
    // that many pixels.
    // SDL's window surface is not used at all.
    return {.flags = PlainBackend::RequestedWindow().flags | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_VULKAN,
            .plainMemorySurface = false};
}

double WaylandBackend::PictureScale(double /*screenScale*/) const {
    int logicalWidth = 0;
    int logicalHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSize(SdlWindow(), &logicalWidth, &logicalHeight);
    SDL_GetWindowSizeInPixels(SdlWindow(), &pixelWidth, &pixelHeight);
    // SDL sizes the buffer to the output's scale itself: a whole one as the surface's buffer scale or through its
    // viewport, a fractional one as round(size x scale) pixels through its viewport on the surface (the scale the
    // compositor prefers, where SDL 2.32 and SDL3 bind the fractional-scale protocol, else one SDL reads from the
    // output's logical size). The picture is drawn at that scale, a fractional one as the desktop's fractions are.
    return WaylandPictureScale(logicalWidth, logicalHeight, pixelWidth, pixelHeight, picture_->CompositorScales());
}

void WaylandBackend::Attach(SDL_Window* window) {
    PlainBackend::Attach(window);
    // libdecor has taken its plugin by now, if the window has a frame of the client's.
    ForgetTheFrameChoice();
    const SDL_SysWMinfo info = WindowSystemInfo(window);
    display_ = info.info.wl.display;
    picture_ = std::make_unique<WaylandSharedPicture>(display_, info.info.wl.surface);
    DrawInto(*picture_);
    connection_ = wl_display_get_fd(display_);
    signal_ = InputSignal::Arm(connection_);
}

bool WaylandBackend::InputMayWait() const {
    // SDL's drain leaves the client library's queue empty, and whatever fills it again was read from the
    // connection, so it arrived after the last Forget or was still waiting at the end of the drain (see
    // Drained): the flag alone tells.
    return !signal_ || InputSignal::Arrived();
}

void WaylandBackend::PumpSdl() {
    InputSignal::Forget();
    {
        const InputSignal::Held held;
        SDL_PumpEvents();
    }
    // A connection that broke makes SDL's pump queue SDL_QUIT, as if the window were closed: the error is
    // raised before that is handled, so that the program ends in words and with status 1, as on X11.
    const int error = wl_display_get_error(display_);
    if (error != 0) {
        Raise(ErrorKind::Toolkit, "Lost the connection to the Wayland display \"" + WaylandDisplayName() + "\" (" +
                                      std::strerror(error) + "); the window is gone");
    }
    picture_->TakeReleases();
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
