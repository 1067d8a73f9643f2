// A pointer device of our own on a wlroots compositor, through its virtual-pointer protocol: one device for a whole
// test.
#pragma once

#include <cstdint>
#include <string>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

namespace korvelin::e2e {

class VirtualPointer {
public:
    // Connects to the compositor's socket (a full path) and makes the device, whose positions span
    // `width` x `height` screen pixels of the output. Throws std::runtime_error when it cannot.
    VirtualPointer(const std::string& socket, int width, int height);
    ~VirtualPointer();
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;

    // The output now spans `width` x `height` screen pixels (its scale changed); the device stays.
    void SpanOutput(int width, int height) {
        width_ = width;
        height_ = height;
    }

    // Each call returns once the compositor has taken the event in.
    void MoveTo(int x, int y);        // screen pixels of the output
    void Press(unsigned int button);  // 1 left, 2 middle, 3 right
    void Release(unsigned int button);

    // Called by the registry listener for each global the compositor announces.
    void Announce(wl_registry* registry, std::uint32_t name, const char* interface);

private:
    void Button(unsigned int button, std::uint32_t state);
    void Commit();      // ends the frame and waits for the compositor's answer
    void Disconnect();  // releases whatever is held, in reverse order

    int width_;
    int height_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwlr_virtual_pointer_manager_v1* manager_ = nullptr;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
};

}  // namespace korvelin::e2e
