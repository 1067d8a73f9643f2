// The compositor's globals from one short connection of our own, with a deadline.
#include "wayland/wayland_probe.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <wayland-client.h>

#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "posix/local_socket.hpp"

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

// Why the descriptor WAYLAND_SOCKET hands over, `handed`, is no connection to a compositor, as far as can be told
// without taking it: empty where it may be one.
std::string WhyNoConnection(const char* handed) {
    char* end = nullptr;
    errno = 0;
    const long fd = std::strtol(handed, &end, 10);
    if (end == handed || *end != '\0' || errno != 0 || fd < 0 || fd > INT_MAX) {
        return "its value is no descriptor's number";
    }
    const std::string descriptor = "descriptor " + std::to_string(fd);
    struct stat status {};
    if (fstat(static_cast<int>(fd), &status) != 0) {
        return descriptor + " is not open";
    }
    if (!S_ISSOCK(status.st_mode)) {
        return descriptor + " is not a socket";
    }
    int domain = 0;
    int type = 0;
    socklen_t size = sizeof domain;
    const bool local = getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_DOMAIN, &domain, &size) == 0 &&
                       domain == AF_UNIX;
    size = sizeof type;
    const bool stream = getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_TYPE, &type, &size) == 0 &&
                        type == SOCK_STREAM;
    return local && stream ? "" : descriptor + " is no local stream socket";
}

// The compositor's socket, where the client library would look for it: WAYLAND_DISPLAY where it is a full path,
// else that name (or wayland-0) in XDG_RUNTIME_DIR; empty where the library could not find one without saying so
// on stderr, and where a socket handed over in WAYLAND_SOCKET, which can be taken only once, is SDL's.
std::string CompositorSocket() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (std::getenv("WAYLAND_SOCKET") != nullptr) {
        return "";
    }
    if (display != nullptr && display[0] == '/') {
        return display;
    }
    if (runtime == nullptr || runtime[0] == '\0') {
        return "";
    }
    return std::string(runtime) + "/" + (display != nullptr && display[0] != '\0' ? display : "wayland-0");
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

// One roundtrip, as wl_display_roundtrip makes it, but with a deadline, the end of `timeoutMs` from the start of
// the connection: an empty string when the answer came, else what went wrong.
std::string RoundtripWithin(wl_display* display, std::chrono::steady_clock::time_point deadline, int timeoutMs) {
    bool done = false;
    wl_callback* sync = wl_display_sync(display);
    if (sync == nullptr) {
        return Breakage(display, errno);
    }
    wl_callback_add_listener(sync, &DoneListener, &done);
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

bool WaylandCanBeFound() { return std::getenv("WAYLAND_SOCKET") != nullptr || !CompositorSocket().empty(); }

std::string WaylandDisplayName() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return display != nullptr && display[0] != '\0' ? display : "wayland-0";
}

WaylandProbe ProbeWayland(int timeoutMs) {
    WaylandProbe probe;
    probe.display = WaylandDisplayName();
    // A descriptor handed over is looked at, not tried: the client library takes it only once, and that once is
    // SDL's. SDL crashes in its start-up on one that is no socket.
    if (const char* handed = std::getenv("WAYLAND_SOCKET"); handed != nullptr) {
        probe.display = "WAYLAND_SOCKET=" + std::string(handed);
        probe.trouble = WhyNoConnection(handed);
        if (!probe.trouble.empty()) {
            probe.verdict = WaylandProbe::Verdict::Broken;
            probe.trouble = "cannot be reached: " + probe.trouble;
        }
        return probe;
    }
    const std::string socket = CompositorSocket();
    if (socket.empty()) {
        return probe;
    }
    // The deadline covers the connection itself: connect() waits while the socket's queue is full.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    LocalConnection connection = ConnectLocalWithin({socket}, deadline);
    if (connection.outcome == LocalConnection::Outcome::QueueFull) {
        probe.verdict = WaylandProbe::Verdict::Broken;
        probe.trouble = "took no connection within " + std::to_string(timeoutMs / 1000) +
                        " s: its socket's queue stayed full";
        return probe;
    }
    if (connection.outcome == LocalConnection::Outcome::NotThere) {
        return probe;
    }
    // The display owns the descriptor from now on, and closes it on disconnecting, or on failing to connect.
    wl_display* display = wl_display_connect_to_fd(connection.socket.Release());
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
        probe.trouble = RoundtripWithin(display, deadline, timeoutMs);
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
