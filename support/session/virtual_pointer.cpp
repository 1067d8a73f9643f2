// The virtual-pointer client: motion in absolute screen pixels, button presses and releases, each as one frame.
#include "virtual_pointer.hpp"

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>

#include <wayland-client.h>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace korvelin::e2e {
namespace {

// The kernel's codes for the buttons (linux/input-event-codes.h), which Wayland passes on as they are.
constexpr std::uint32_t LeftButtonCode = 0x110;
constexpr std::uint32_t RightButtonCode = 0x111;
constexpr std::uint32_t MiddleButtonCode = 0x112;

// Callers number the buttons 1 left, 2 middle, 3 right, while the kernel's codes put right before
// middle: 2 becomes 0x112 and 3 becomes 0x111. Any other number throws, and since Button calls
// this for an argument, that happens before a request is queued.
std::uint32_t ButtonCode(unsigned int button) {
    switch (button) {
    case 1:
        return LeftButtonCode;
    case 2:
        return MiddleButtonCode;
    case 3:
        return RightButtonCode;
    default:
        throw std::invalid_argument("no such button: " + std::to_string(button));
    }
}

// Event times are milliseconds; only their order matters to the compositor.
std::uint32_t Now() {
    // A steady clock, so that a change of the wall clock cannot put a later event before an
    // earlier one; the protocol's field takes the low 32 bits.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// A plain function, as libwayland's C listener needs. `data` is the VirtualPointer given to
// wl_registry_add_listener, and the call comes from inside the constructor's first round trip.
void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
    static_cast<VirtualPointer*>(data)->Announce(registry, name, interface);
}

// Does nothing, yet must exist: libwayland aborts on an event whose listener entry is null.
void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

// libwayland keeps the address and not a copy, so the listener has to outlive every registry.
const wl_registry_listener RegistryListener{.global = OnGlobal, .global_remove = OnGlobalRemove};

}  // namespace

// Two round trips: the first brings the globals through Announce, the second confirms the device.
// A constructor that throws gets no destructor call, so each failure after the connection calls
// Disconnect itself.
VirtualPointer::VirtualPointer(const std::string& socket, int width, int height) : width_(width), height_(height) {
    display_ = wl_display_connect(socket.c_str());
    if (display_ == nullptr) {
        throw std::runtime_error("cannot connect to the compositor at " + socket);
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &RegistryListener, this);
    // The manager is required; the seat may stay null, which the protocol allows when a virtual
    // pointer is created.
    if (wl_display_roundtrip(display_) < 0 || manager_ == nullptr) {
        Disconnect();
        throw std::runtime_error("the compositor at " + socket + " offers no virtual pointers");
    }
    pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager_, seat_);
    // The compositor has made the device, and given the seat a pointer, once it has answered.
    if (wl_display_roundtrip(display_) < 0) {
        Disconnect();
        throw std::runtime_error("the compositor at " + socket + " refused the virtual pointer");
    }
}

VirtualPointer::~VirtualPointer() { Disconnect(); }

// Works on a half-made object as well, since whatever was not reached is still null. The display
// goes last because the other objects belong to its connection.
void VirtualPointer::Disconnect() {
    if (pointer_ != nullptr) {
        zwlr_virtual_pointer_v1_destroy(pointer_);
        pointer_ = nullptr;
    }
    if (manager_ != nullptr) {
        zwlr_virtual_pointer_manager_v1_destroy(manager_);
        manager_ = nullptr;
    }
    if (seat_ != nullptr) {
        wl_seat_destroy(seat_);
        seat_ = nullptr;
    }
    if (registry_ != nullptr) {
        wl_registry_destroy(registry_);
        registry_ = nullptr;
    }
    if (display_ != nullptr) {
        wl_display_disconnect(display_);
        display_ = nullptr;
    }
}

// Keeps the first seat and the pointer manager, both bound at version 1, and passes over other
// globals.
void VirtualPointer::Announce(wl_registry* registry, std::uint32_t name, const char* interface) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat_ == nullptr) {
        seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        manager_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void VirtualPointer::MoveTo(int x, int y) {
    // Positions outside the output are not expressible; the edge is as far as a hand could go.
    const auto clamp = [](int value, int extent) {
        // With an extent of 1280, -5 becomes 0 and 1280 becomes 1279.
        return static_cast<std::uint32_t>(value < 0 ? 0 : (value >= extent ? extent - 1 : value));
    };
    // The position goes out as a fraction of the extents sent with it, so width_ and height_ must
    // be in the same pixels as x and y.
    zwlr_virtual_pointer_v1_motion_absolute(pointer_, Now(), clamp(x, width_), clamp(y, height_),
                                            static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_));
    Commit();
}

void VirtualPointer::Press(unsigned int button) { Button(button, WL_POINTER_BUTTON_STATE_PRESSED); }

void VirtualPointer::Release(unsigned int button) { Button(button, WL_POINTER_BUTTON_STATE_RELEASED); }

void VirtualPointer::Button(unsigned int button, std::uint32_t state) {
    zwlr_virtual_pointer_v1_button(pointer_, Now(), ButtonCode(button), state);
    Commit();
}

// The frame event closes the group the compositor handles as one. The round trip then makes the
// call wait, so a caller's next step finds the event already taken in.
void VirtualPointer::Commit() {
    zwlr_virtual_pointer_v1_frame(pointer_);
    if (wl_display_roundtrip(display_) < 0) {
        throw std::runtime_error("the compositor dropped the virtual pointer's connection");
    }
}

}  // namespace korvelin::e2e
