// End-to-end harness on Wayland: a headless sway of its own, the program's window in its tree, grim, a virtual
// pointer.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "virtual_pointer.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {

// What sway's tree says about one window.
struct SwayWindow {
    Rect client;  // the client area, in the compositor's logical pixels
    std::string name;
    std::string appId;
};

// A headless sway with one output of the test screen's size in logical pixels at `scale` (fractions too: the output is
// then round(ScreenWidth x scale) x round(ScreenHeight x scale) pixels), run as an unprivileged user
// (nobody, when the test runs as root, which sway refuses) with a runtime folder of its own, and a virtual pointer on
// it that lasts as long as the server. Everything ends with the object. Without the pointer its seat has no input
// device at all, as on a compositor nobody can point at.
enum class SwayPointer { Virtual, Absent };
class SwayServer {
public:
    // Throws std::runtime_error when sway cannot be started or reached.
    explicit SwayServer(double scale = 1, SwayPointer pointer = SwayPointer::Virtual);
    ~SwayServer();
    SwayServer(const SwayServer&) = delete;
    SwayServer& operator=(const SwayServer&) = delete;

    double Scale() const { return scale_; }
    // XDG_RUNTIME_DIR and WAYLAND_DISPLAY for a client of this server, and a cursor theme that draws nothing:
    // the headless output would put the cursor into the screenshots.
    std::vector<std::string> DisplayEnvironment() const;

    // The window of process `pid` as the tree shows it, or nothing.
    std::optional<SwayWindow> FindWindow(pid_t pid) const;
    // The screen's pixels in a rectangle of logical pixels, at the output's scale.
    Image Shot(const Rect& logical) const;
    // Moves the window of process `pid` so that its client area's top-left corner lies at (x, y) logical pixels, and
    // waits until the tree shows it there; false when it does not come there.
    bool MoveClientTo(pid_t pid, int x, int y) const;
    // Gives the output the scale `scale` under its running clients, its size in logical pixels kept.
    void SetScale(double scale);
    // Whether the compositor offers the global `interface` (wp_fractional_scale_manager_v1, for one).
    bool Offers(const std::string& interface) const;
    // Asks the window of process `pid` to close, as its close button would.
    void Close(pid_t pid) const;
    // Ends sway at once, as a crash would: its clients' connections break under them.
    void Crash();

    // Plugs the virtual pointer in, where the server started without one; the seat then gains a pointer.
    void AddPointer();
    bool HasPointer() const { return pointer_ != nullptr; }
    VirtualPointer& Pointer() { return *pointer_; }  // with SwayPointer::Virtual, or once added

private:
    std::vector<std::string> ClientEnvironment() const;
    std::string Message(const std::vector<std::string>& arguments) const;  // swaymsg; throws when it fails
    // The output's own pixels at the scale: the test screen's logical size times it, rounded.
    int OutputWidth() const;
    int OutputHeight() const;

    double scale_;
    std::string runtime_;
    std::string socket_;
    std::string ipc_;
    pid_t sway_ = -1;
    std::unique_ptr<VirtualPointer> pointer_;
};

}  // namespace korvelin::e2e
