// The compositor's seats and their capabilities, from one short connection of our own.
#include "wayland/wayland_seat.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <wayland-client.h>

namespace korvelin {

namespace {

struct SeatSurvey {
    wl_seat* seats[8] = {};
    int seatCount = 0;
    bool pointer = false;
};

void OnCapabilities(void* data, wl_seat* /*seat*/, std::uint32_t capabilities) {
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0) {
        static_cast<SeatSurvey*>(data)->pointer = true;
    }
}

void OnSeatName(void* /*data*/, wl_seat* /*seat*/, const char* /*name*/) {}

constexpr wl_seat_listener SeatListener{.capabilities = OnCapabilities, .name = OnSeatName};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
    auto* survey = static_cast<SeatSurvey*>(data);
    constexpr int MostSeats = sizeof survey->seats / sizeof survey->seats[0];
    if (std::strcmp(interface, wl_seat_interface.name) != 0 || survey->seatCount == MostSeats) {
        return;
    }
    // Version 1 announces the capabilities right after the bind.
    auto* seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    if (seat != nullptr) {
        wl_seat_add_listener(seat, &SeatListener, survey);
        survey->seats[survey->seatCount++] = seat;
    }
}

void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener RegistryListener{.global = OnGlobal, .global_remove = OnGlobalRemove};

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

}  // namespace

WaylandPointer ProbeWaylandPointer() {
    if (!CanLookForCompositor()) {
        return WaylandPointer::Unknown;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return WaylandPointer::Unknown;
    }
    SeatSurvey survey;
    wl_registry* registry = wl_display_get_registry(display);
    WaylandPointer answer = WaylandPointer::Unknown;
    if (registry != nullptr) {
        wl_registry_add_listener(registry, &RegistryListener, &survey);
        // The first round trip lists the globals, the second brings the seats' capabilities.
        if (wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0) {
            answer = survey.pointer ? WaylandPointer::Offered : WaylandPointer::Missing;
        }
        for (int seat = 0; seat < survey.seatCount; ++seat) {
            wl_seat_destroy(survey.seats[seat]);
        }
        wl_registry_destroy(registry);
    }
    wl_display_disconnect(display);
    return answer;
}

}  // namespace korvelin
