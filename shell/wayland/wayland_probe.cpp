// The compositor's globals from one short connection of our own, with a deadline.
#include "wayland/wayland_probe.hpp"

#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace korvelin {
namespace {

// What the window is made of beside a seat: a surface, a desktop window role, and shared-memory pictures.
constexpr const char* NeededGlobals[] = {"wl_compositor", "xdg_wm_base", "wl_shm"};
constexpr int NeededCount = static_cast<int>(std::size(NeededGlobals));

struct GlobalSurvey {
    bool seat = false;
    bool needed[NeededCount] = {};
};

void OnGlobal(void* data, wl_registry* /*registry*/, std::uint32_t /*name*/, const char* interface,
              std::uint32_t /*version*/) {
    auto* survey = static_cast<GlobalSurvey*>(data);
    if (std::strcmp(interface, "wl_seat") == 0) {
        survey->seat = true;
    }
    for (int global = 0; global < NeededCount; ++global) {
        if (std::strcmp(interface, NeededGlobals[global]) == 0) {
            survey->needed[global] = true;
        }
    }
}

void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener RegistryListener{.global = OnGlobal, .global_remove = OnGlobalRemove};

void OnDone(void* data, wl_callback* /*callback*/, std::uint32_t /*serial*/) { *static_cast<bool*>(data) = true; }

constexpr wl_callback_listener DoneListener{.done = OnDone};

// Whether the client library can find a compositor without saying so on stderr: it needs
// XDG_RUNTIME_DIR unless WAYLAND_DISPLAY is a full path. A socket handed over in
// WAYLAND_SOCKET can be taken only once, and that once is SDL's.
bool CanLookForCompositor() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (std::getenv("WAYLAND_SOCKET") != nullptr) {
        return false;
    }
    return (runtime != nullptr && runtime[0] != '\0') || (display != nullptr && display[0] == '/');
}

// Why a connection failed, from the client library's error and errno: the connection broken, or a message the
// library could not take (it says EPROTO, EFAULT or EINVAL then).
std::string Breakage(wl_display* display, int error) {
    const int cause = wl_display_get_error(display) != 0 ? wl_display_get_error(display) : error;
    if (cause == 0 || cause == EPIPE || cause == ECONNRESET || cause == ENOTCONN) {
        return std::string("hung up (") + std::strerror(cause != 0 ? cause : EPIPE) + ")";
    }
    return std::string("answered with what is not the Wayland protocol (") + std::strerror(cause) + ")";
}

// One roundtrip, as wl_display_roundtrip makes it, but with a deadline: an empty string when the answer came,
// else what went wrong.
std::string RoundtripWithin(wl_display* display, int timeoutMs) {
    bool done = false;
    wl_callback* sync = wl_display_sync(display);
    if (sync == nullptr) {
        return Breakage(display, errno);
    }
    wl_callback_add_listener(sync, &DoneListener, &done);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string trouble;
    while (!done && trouble.empty()) {
        while (trouble.empty() && wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) {
                trouble = Breakage(display, errno);
            }
        }
        if (!trouble.empty()) {
            break;
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            trouble = Breakage(display, errno);
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        pollfd connection{.fd = wl_display_get_fd(display), .events = POLLIN, .revents = 0};
        const int ready = left.count() > 0 ? poll(&connection, 1, static_cast<int>(left.count())) : 0;
        if (ready <= 0) {
            wl_display_cancel_read(display);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            trouble = "did not answer within " + std::to_string(timeoutMs / 1000) + " s";
            break;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
            trouble = Breakage(display, errno);
        }
    }
    wl_callback_destroy(sync);
    return trouble;
}

std::string Lacks(const GlobalSurvey& survey) {
    if (!survey.seat) {
        return "offers no seat (no pointer, keyboard or touch screen), and the beads are moved with a pointer "
               "or a finger";
    }
    std::string missing;
    for (int global = 0; global < NeededCount; ++global) {
        if (!survey.needed[global]) {
            missing += (missing.empty() ? "" : ", ") + std::string(NeededGlobals[global]);
        }
    }
    return missing.empty() ? "" : "lacks what the window is made of: " + missing;
}

}  // namespace

std::string WaylandDisplayName() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return display != nullptr && display[0] != '\0' ? display : "wayland-0";
}

WaylandProbe ProbeWayland(int timeoutMs) {
    WaylandProbe probe;
    probe.display = WaylandDisplayName();
    if (!CanLookForCompositor()) {
        return probe;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return probe;
    }
    GlobalSurvey survey;
    wl_registry* registry = wl_display_get_registry(display);
    if (registry == nullptr) {
        probe.verdict = WaylandProbe::Verdict::Broken;
        probe.trouble = Breakage(display, errno);
    } else {
        wl_registry_add_listener(registry, &RegistryListener, &survey);
        probe.trouble = RoundtripWithin(display, timeoutMs);
        if (!probe.trouble.empty()) {
            probe.verdict = WaylandProbe::Verdict::Broken;
        } else {
            probe.trouble = Lacks(survey);
            probe.verdict = probe.trouble.empty() ? WaylandProbe::Verdict::Fit : WaylandProbe::Verdict::Lacking;
        }
        wl_registry_destroy(registry);
    }
    wl_display_disconnect(display);
    return probe;
}

}  // namespace korvelin
