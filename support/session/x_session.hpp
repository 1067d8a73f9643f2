// End-to-end harness: a private Xvfb server, the program under test on it, and the X queries and input the tests use.
#pragma once

#include <sys/types.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvelin::e2e {

using Milliseconds = std::chrono::milliseconds;

// Calls `done` every `poll` until it answers true or `timeout` has passed; answers whether it did.
bool WaitUntil(Milliseconds timeout, const std::function<bool()>& done, Milliseconds poll = Milliseconds(10));

// How long a program may take to show its first window. Under wine a start may first restart the wine session for
// a new screen scale: about five seconds on a quiet machine, and two or three times that on a loaded two-core one.
// The wait ends as soon as the window shows, so a start that works is not slowed by it.
constexpr Milliseconds FirstWindowWithin{30000};

// The test screen: every server the harness starts is this size unless a test asks for another (logical pixels on
// sway, the screen's own on Xvfb, times the scale when scaled).
constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 1024;

// The screen of an Xvfb server, and arguments beyond the usual for it ("-auth", FILE for one).
struct XServerOptions {
    int width = ScreenWidth;
    int height = ScreenHeight;
    int depth = 24;
    std::vector<std::string> arguments;
};

// An Xvfb server of its own on the first free display, with one connection to it; both end with the object.
class XServer {
public:
    // Throws std::runtime_error when Xvfb cannot be started or reached.
    explicit XServer(int width = ScreenWidth, int height = ScreenHeight);
    explicit XServer(const XServerOptions& options);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& DisplayName() const { return name_; }  // ":N"
    Display* Connection() const { return display_; }
    Window Root() const { return DefaultRootWindow(display_); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Xvfb's own process, for a test that stops it as a stalled server stops.
    pid_t ServerPid() const { return xvfb_; }

    // Puts `resources` in the root window's RESOURCE_MANAGER, where a desktop keeps its X resources (Xft.dpi);
    // a client started afterwards reads them when it connects.
    void SetResources(const std::string& resources);

    // Starts openbox on this server and waits until it has taken the screen; throws when it does not.
    void StartWindowManager();

    // Ends Xvfb now, under its clients, as when a server dies: this object's own connection is closed first, so
    // Connection() is null afterwards and nothing may be asked of the server any more.
    void Shutdown();

private:
    bool WindowManagerMapsWindows();

    int width_;
    int height_;
    std::string name_;
    pid_t xvfb_ = -1;
    pid_t window_manager_ = -1;
    Display* display_ = nullptr;
};

// How a child process ended.
struct ExitStatus {
    bool exited = false;  // true: ended by exit() with `code`; false: ended by `signal`
    int code = 0;
    int signal = 0;

    bool ExitedWith(int wanted) const { return exited && code == wanted; }
    std::string Describe() const;
};

// The program under test, run with DISPLAY naming `server` (or with no display at all when `server` is null).
// DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER and GDK_SCALE are never inherited from the test's own environment, so the
// program sees only the display it is given; `extraEnvironment` adds NAME=value entries after that.
// Its stderr goes to a file that Stderr() reads back; it runs niced (ProgramUnderTestNiceness). The destructor kills
// it if it still runs.
class Program {
public:
    // `command` is the program and its arguments; the program is looked up on PATH unless it names a path.
    Program(const std::vector<std::string>& command, const XServer* server,
            const std::vector<std::string>& extraEnvironment = {});
    Program(const std::string& binary, const XServer* server, const std::vector<std::string>& extraEnvironment = {})
        : Program(std::vector<std::string>{binary}, server, extraEnvironment) {}
    // The same on a display that is not an X server of ours: `displayEnvironment` (NAME=value entries) names it.
    // WaitForWindow finds nothing then; the display's own harness finds the window.
    Program(const std::vector<std::string>& command, const std::vector<std::string>& displayEnvironment,
            const std::vector<std::string>& extraEnvironment);
    Program(const std::string& binary, const std::vector<std::string>& displayEnvironment,
            const std::vector<std::string>& extraEnvironment)
        : Program(std::vector<std::string>{binary}, displayEnvironment, extraEnvironment) {}
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t Pid() const { return pid_; }

    // The viewable top-level client window whose _NET_WM_PID is this process; None when none shows within
    // `timeout` or the process ends first. The window found is also kept for WindowId().
    Window WaitForWindow(Milliseconds timeout = FirstWindowWithin);
    Window WindowId() const { return window_; }

    // How the process ended, or nothing when it still runs after `timeout`.
    std::optional<ExitStatus> WaitForExit(Milliseconds timeout);
    void Kill();  // SIGKILL, then reaps it

    std::string Stderr() const;

private:
    std::optional<ExitStatus> Reap(bool block);

    const XServer* server_;
    pid_t pid_ = -1;
    std::string stderr_path_;
    Window window_ = None;
    std::optional<ExitStatus> status_;
};

// --- Window queries -------------------------------------------------------------------------------------------

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Icon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // row-major, width * height entries, 0xAARRGGBB
};

struct WmClass {
    std::string instance;
    std::string name;
};

// The viewable top-level client window whose _NET_WM_PID is `pid`, anywhere in the tree (under a window manager
// the client sits inside a frame); None when there is none.
Window ViewableWindowOf(Display* display, pid_t pid);
// The viewable window whose _NET_WM_NAME or WM_NAME is `name`, whoever made it; None when none is.
Window ViewableWindowNamed(Display* display, const std::string& name);
// Any window named `name`, mapped or not, so that None means that no such window exists at all.
Window AnyWindowNamed(Display* display, const std::string& name);

// The client area in root coordinates: where the window's own origin lies on the root, and its own size,
// whether or not a window manager has put a frame around it.
Rect ClientGeometry(Display* display, Window window);

// A window property as the server stores it: 8-bit data as bytes, 32-bit data as the C longs Xlib hands over.
struct Property {
    Atom type = None;
    int format = 0;
    std::vector<unsigned char> bytes;  // format 8
    std::vector<unsigned long> items;  // format 32
};

// The property `name` of `window` if it is there and of type `type` (AnyPropertyType takes any); a property of
// another type is just as absent.
std::optional<Property> ReadProperty(Display* display, Window window, const char* name, Atom type);
// The first 32-bit item of the property `name` of type `type`, or nothing.
std::optional<unsigned long> ReadItem(Display* display, Window window, const char* name, Atom type);

std::optional<std::string> NetWmName(Display* display, Window window);  // _NET_WM_NAME, UTF8_STRING
std::optional<std::string> WmName(Display* display, Window window);     // WM_NAME, its bytes as stored
std::vector<Icon> NetWmIcons(Display* display, Window window);          // every image in _NET_WM_ICON
std::optional<WmClass> GetWmClass(Display* display, Window window);

// Whether `text` holds a match of the POSIX extended regular expression `pattern`; anchor it with ^ and $ to
// match the whole text. POSIX rather than <regex>, which GCC 12 warns about inside itself under the sanitizers.
// Throws std::invalid_argument for a malformed pattern.
bool Matches(const std::string& text, const std::string& pattern, bool ignoreCase = false);

// Asks the window to close the way a window manager's close button does: WM_PROTOCOLS / WM_DELETE_WINDOW.
void ClosePolitely(Display* display, Window window);
// Asks the window manager on `server`, through wmctrl, to close the window as its close button does; empty once
// wmctrl did so, else what went wrong.
std::string CloseThroughWindowManager(const XServer& server, Window window);

// Whether the window is mapped and shows on the screen (not unmapped, not minimised).
bool ShowsOnScreen(Display* display, Window window);

// --- Pointer and focus ----------------------------------------------------------------------------------------

void FocusWindow(Display* display, Window window);  // raise and give it the keyboard focus
Window FocusedWindow(Display* display);             // the window with the keyboard focus, as the server has it
// The window manager's own idea of the focused client: _NET_ACTIVE_WINDOW on the root; None without one.
Window ActiveWindow(Display* display);
void MovePointer(Display* display, int rootX, int rootY);
void PressButton(Display* display, unsigned int button);  // Button1 left, Button2 middle, Button3 right
void ReleaseButton(Display* display, unsigned int button);
// Presses and lets go of the key that types `keysym`, wherever the keyboard focus is.
void TypeKey(Display* display, KeySym keysym);

// --- Screenshots ----------------------------------------------------------------------------------------------

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // row-major, three bytes a pixel

    Rgb At(int x, int y) const;  // throws std::out_of_range outside the image
};

Image Screenshot(Display* display, Window window);          // the client area as it shows on the screen
void SavePng(const Image& image, const std::string& path);  // throws std::runtime_error on failure

}  // namespace korvelin::e2e
