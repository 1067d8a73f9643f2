// End-to-end harness: starts Xvfb, openbox and the program under test, and talks to them through Xlib and XTest.
#include "x_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <regex.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "child_process.hpp"

namespace korvelin::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Windows of other clients come and go while the tests look at them; a vanished window must make a query
// answer "nothing" rather than end the test process, which is what Xlib's default handler does.
int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

// Reads the display number Xvfb writes to its -displayfd descriptor, up to the newline.
int ReadDisplayNumber(int fd, Milliseconds timeout) {
    // One deadline covers the whole loop, so a number that arrives in several pieces does not
    // start the timeout afresh with each piece.
    const auto deadline = Clock::now() + timeout;
    std::string text;
    // The newline is the sign that the number is complete. Should "1" and "23\n" arrive apart,
    // stopping after the first read would name display 1 instead of 123.
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now()).count();
        pollfd entry{fd, POLLIN, 0};
        // The test for time left must come before poll, because a negative timeout would make poll
        // wait without limit. An error from poll counts as a failure too, just as a timeout does.
        if (left <= 0 || poll(&entry, 1, static_cast<int>(left)) <= 0) {
            return -1;
        }
        char chunk[16];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0) {
            return -1;  // Xvfb ended without naming a display
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    return std::atoi(text.c_str());
}

// With False as the last argument, XInternAtom creates the atom when no client has named it yet,
// so asking for an unused name is no error; the property read that follows just finds nothing.
Atom AtomNamed(Display* display, const char* name) { return XInternAtom(display, name, False); }

// Takes byte properties alone (format 8) and keeps NUL bytes inside the text, which GetWmClass
// needs to find its two strings. An empty property gives an empty string, a missing one gives
// nothing.
std::optional<std::string> ReadText(Display* display, Window window, const char* name, Atom type) {
    const std::optional<Property> raw = ReadProperty(display, window, name, type);
    if (!raw || raw->format != 8) {
        return std::nullopt;
    }
    return std::string(raw->bytes.begin(), raw->bytes.end());
}

// Depth-first over the whole tree: under a window manager the client sits inside a frame, not on the root.
// The first window that `wanted` answers true for; with `viewableOnly`, unmapped windows and what lies under
// them are passed over.
Window FindWindow(Display* display, Window parent, const std::function<bool(Window)>& wanted, bool viewableOnly) {
    Window rootReturn = None;
    Window parentReturn = None;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window that vanished during the walk makes XQueryTree return 0, and the search goes on
    // with its siblings as if it had held no match.
    if (XQueryTree(display, parent, &rootReturn, &parentReturn, &children, &count) == 0) {
        return None;
    }
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        const Window child = children[i];
        XWindowAttributes attributes;
        // A window is viewable only while all its ancestors are mapped, so skipping an unmapped
        // child together with its subtree loses no viewable window.
        if (viewableOnly &&
            (XGetWindowAttributes(display, child, &attributes) == 0 || attributes.map_state != IsViewable)) {
            continue;
        }
        // The child itself is asked before anything below it, so the outermost match on a branch
        // wins. The starting window is never asked.
        found = wanted(child) ? child : FindWindow(display, child, wanted, viewableOnly);
    }
    // Xlib allocates the list and leaves it to the caller to free; it is null for a window without
    // children.
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// A missing property compares unequal to any string, even an empty one, so a window without a
// title does not match the name "".
bool Named(Display* display, Window window, const std::string& name) {
    return NetWmName(display, window) == name || WmName(display, window) == name;
}

// Counts the zero bits below the mask's lowest set bit: 0xff00 gives 8. An empty mask gives 0, and
// without the test for it the loop would never end.
int MaskShift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1UL) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales a colour channel of any width to 0..255. With the mask 0xf800 the channel has 5 bits, so
// top is 31, and a value of 16 becomes (16 * 255 + 15) / 31 = 132. An empty mask gives 0 rather
// than a division by zero.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
    const unsigned long value = (pixel & mask) >> MaskShift(mask);
    const unsigned long top = mask >> MaskShift(mask);
    // Rounded: a channel of 10 bits that holds 8 widened gives those 8 back.
    return static_cast<std::uint8_t>(top == 0 ? 0 : (value * 255 + top / 2) / top);
}

}  // namespace

// The condition is asked before the clock, so it runs at least once even with a timeout of zero,
// and once more after the last sleep. The call can therefore outlast the timeout by one poll
// interval plus the time `done` itself takes.
bool WaitUntil(Milliseconds timeout, const std::function<bool()>& done, Milliseconds poll) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        if (done()) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(poll);
    }
}

// --- XServer --------------------------------------------------------------------------------------------------

XServer::XServer(int width, int height) : XServer(XServerOptions{width, height, 24, {}}) {}

// The error handler belongs to the whole process, not to one connection, and is set before the
// first request goes out. Since a constructor that throws gets no destructor call, each failure
// below has to release what was acquired up to that point.
XServer::XServer(const XServerOptions& options) : width_(options.width), height_(options.height) {
    XSetErrorHandler(IgnoreXError);
    int displayFd[2];
    // Close-on-exec keeps the pipe out of unrelated children. The write end is handed to Spawn
    // separately, and Xvfb learns it by number from its arguments, so the descriptor must carry
    // the same number in the child.
    if (pipe2(displayFd, O_CLOEXEC) != 0) {
        Fail(Concat({"pipe2: ", std::strerror(errno)}));
    }
    std::string logPath;
    const int logFd = MakeTempFile("korvelin-e2e-xvfb", logPath);
    const std::string screen = Concat(
        {std::to_string(width_), "x", std::to_string(height_), "x", std::to_string(options.depth)});
    // With -displayfd Xvfb picks a free display number itself, so servers running side by side do
    // not collide. With -noreset it keeps its state when the last client disconnects, rather than
    // dropping properties between two programs.
    std::vector<std::string> arguments = {"Xvfb",     "-displayfd", std::to_string(displayFd[1]),
                                          "-noreset", "-screen",    "0",
                                          screen,     "-nolisten",  "tcp"};
    // The caller's arguments go last, behind the fixed ones.
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    try {
        xvfb_ = Spawn(arguments, ChildEnvironment({}, {}), logFd, logFd, displayFd[1]);
    } catch (...) {
        close(displayFd[0]);
        close(displayFd[1]);
        close(logFd);
        unlink(logPath.c_str());
        throw;
    }
    // Our copy of the write end must go, or a dying Xvfb would leave the read below waiting for nothing.
    close(displayFd[1]);
    close(logFd);
    const int number = ReadDisplayNumber(displayFd[0], Milliseconds(10000));
    close(displayFd[0]);
    // The log is read before its name is removed, and before the outcome is looked at, because the
    // failure message below needs the text. Whatever Xvfb writes later goes to a file that no
    // longer has a name.
    const std::string log = ReadWholeFile(logPath);
    unlink(logPath.c_str());
    if (number < 0) {
        StopChild(xvfb_);
        Fail(Concat({"Xvfb did not name a display; its output:\n", log}));
    }
    name_ = Concat({":", std::to_string(number)});
    display_ = XOpenDisplay(DisplayName().c_str());
    if (display_ == nullptr) {
        StopChild(xvfb_);
        Fail(Concat({"cannot open ", DisplayName(), " that Xvfb named"}));
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // MovePointer, PressButton, ReleaseButton and TypeKey all depend on XTEST, so its absence is
    // reported here rather than as input that has no effect. The connection is closed before the
    // server is stopped, in the same order as in Shutdown.
    if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display_);
        StopChild(xvfb_);
        Fail(Concat({"Xvfb on ", DisplayName(), " has no XTEST extension"}));
    }
}

// The window manager is a client of this server, so it is stopped while the server still runs.
XServer::~XServer() {
    StopChild(window_manager_);
    Shutdown();
}

void XServer::Shutdown() {
    // Closing a connection the server has already dropped would run into Xlib's I/O error handler, which ends
    // the test process; so the connection goes first, while the server still answers.
    if (display_ != nullptr) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
    // Forgetting the pid matters as much as clearing the connection: the destructor calls this
    // again after an explicit Shutdown, and by then the old pid could belong to another process.
    StopChild(xvfb_);
    xvfb_ = -1;
}

void XServer::SetResources(const std::string& resources) {
    // Replaces the whole resource database on the root window. Xlib clients read it when they
    // connect, so it has to be set before the program under test starts; the XSync makes sure the
    // server has it when this returns.
    XChangeProperty(display_, Root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
    XSync(display_, False);
}

void XServer::StartWindowManager() {
    // A second call keeps the window manager that was started first.
    if (window_manager_ > 0) {
        return;
    }
    window_manager_ = Spawn({"openbox", "--sm-disable"}, ChildEnvironment({Concat({"DISPLAY=", DisplayName()})}, {}),
                            -1, -1);
    // An EWMH window manager announces itself with _NET_SUPPORTING_WM_CHECK on the root once it manages the screen.
    const bool running = WaitUntil(Milliseconds(10000), [this] {
        return ReadItem(display_, Root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).value_or(None) != None;
    });
    // The probe is tried only after the announcement: with no window manager in charge the server
    // maps windows by itself, and the probe would prove nothing. Each of the two waits has its own
    // 10 seconds. On failure the pid is cleared, so a later call starts openbox anew.
    if (!running || !WindowManagerMapsWindows()) {
        StopChild(window_manager_);
        window_manager_ = -1;
        Fail(Concat({"openbox did not take over ", DisplayName()}));
    }
}

// openbox announces itself a moment before it handles the requests to map a window, and one that comes in between
// is lost: that window stays unmapped for good. A window of our own, asked again until openbox maps it, shows that
// it is at work.
bool XServer::WindowManagerMapsWindows() {
    // An ordinary window without override-redirect, so that its map request is passed to the
    // window manager like that of a real program.
    const Window probe = XCreateSimpleWindow(display_, Root(), 0, 0, 1, 1, 0, 0, 0);
    const bool mapped = WaitUntil(
        Milliseconds(10000),
        [this, probe] {
            // Each round sends a fresh request and gives it 100 ms to take effect. That inner wait
            // already sets the pace, hence the outer interval of 0; 10 seconds allow for about a
            // hundred requests.
            XMapWindow(display_, probe);
            XSync(display_, False);
            return WaitUntil(Milliseconds(100), [this, probe] {
                XWindowAttributes attributes;
                return XGetWindowAttributes(display_, probe, &attributes) != 0 && attributes.map_state == IsViewable;
            });
        },
        Milliseconds(0));
    XDestroyWindow(display_, probe);
    XSync(display_, False);
    return mapped;
}

// --- Program --------------------------------------------------------------------------------------------------

std::string ExitStatus::Describe() const {
    return exited ? Concat({"exit status ", std::to_string(code)}) : Concat({"signal ", std::to_string(signal)});
}

Program::Program(const std::vector<std::string>& command, const XServer* server,
                 const std::vector<std::string>& extraEnvironment)
    : Program(command,
              server != nullptr ? std::vector<std::string>{Concat({"DISPLAY=", server->DisplayName()})}
                                : std::vector<std::string>{},
              extraEnvironment) {
    // The constructor delegated to has set this to null, so it can be filled in only now. Without
    // a server the program gets no DISPLAY from here, and WaitForWindow returns None at once.
    server_ = server;
}

// Takes the display variables ready made, in the form SwayServer::DisplayEnvironment returns them,
// so the same class runs programs on Wayland. There is no X connection then, and so no window to
// wait for.
Program::Program(const std::vector<std::string>& command, const std::vector<std::string>& displayEnvironment,
                 const std::vector<std::string>& extraEnvironment)
    : server_(nullptr) {
    if (command.empty()) {
        Fail("no program to run");
    }
    const int stderrFd = MakeTempFile("korvelin-e2e-stderr", stderr_path_);
    try {
        pid_ = Spawn(command, ChildEnvironment(displayEnvironment, extraEnvironment), -1, stderrFd, -1,
                     ProgramUnderTestNiceness);
    } catch (...) {
        close(stderrFd);
        unlink(stderr_path_.c_str());
        throw;
    }
    // The child writes through its own descriptor; Stderr reads the file by its path, so this copy
    // is no longer needed.
    close(stderrFd);
}

// The process is ended and reaped before the file that holds its stderr is removed.
Program::~Program() {
    Kill();
    unlink(stderr_path_.c_str());
}

// The one place that calls waitpid for the program. The first status is kept and returned from
// then on, because a reaped pid is free for reuse and must not be waited for or signalled again.
// Without `block`, nothing means that the program is still running.
std::optional<ExitStatus> Program::Reap(bool block) {
    if (status_ || pid_ <= 0) {
        return status_;
    }
    int raw = 0;
    const pid_t got = waitpid(pid_, &raw, block ? 0 : WNOHANG);
    if (got == pid_) {
        ExitStatus status;
        // Exactly one of the two numbers has a meaning, chosen by `exited`: exit status 3 is
        // stored as code 3, signal 0, and death by SIGKILL as code 0, signal 9.
        status.exited = WIFEXITED(raw);
        status.code = status.exited ? WEXITSTATUS(raw) : 0;
        status.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
        status_ = status;
    }
    return status_;
}

Window Program::WaitForWindow(Milliseconds timeout) {
    if (server_ == nullptr) {
        return None;
    }
    Display* display = server_->Connection();
    WaitUntil(timeout, [&] {
        // Looks for a window first and for an exit second, so a program that dies early ends the
        // wait at once instead of using up the timeout. Each try overwrites window_, which is
        // therefore None after a wait without success.
        window_ = ViewableWindowOf(display, pid_);
        return window_ != None || Reap(false).has_value();
    });
    return window_;
}

std::optional<ExitStatus> Program::WaitForExit(Milliseconds timeout) {
    // The result of the wait is not needed: status_ is set exactly when the program has been
    // reaped, and stays empty after a timeout.
    WaitUntil(
        timeout, [this] { return Reap(false).has_value(); }, Milliseconds(5));
    return status_;
}

void Program::Kill() {
    // A child that has not been reaped keeps its pid even when it is already dead, so the signal
    // cannot reach a stranger. The blocking Reap then leaves no zombie and records the status.
    if (!status_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        Reap(true);
    }
}

// Reads the file anew at each call, so it also works while the program runs and gives what has
// been written so far.
std::string Program::Stderr() const { return ReadWholeFile(stderr_path_); }

// --- Window queries -------------------------------------------------------------------------------------------

Window ViewableWindowOf(Display* display, pid_t pid) {
    // Relies on the client setting _NET_WM_PID on its window; a window without it is passed over,
    // and its descendants are still searched.
    return FindWindow(
        display, DefaultRootWindow(display),
        [display, pid](Window window) {
            const std::optional<unsigned long> owner = ReadItem(display, window, "_NET_WM_PID", XA_CARDINAL);
            return owner && *owner == static_cast<unsigned long>(pid);
        },
        true);
}

Window ViewableWindowNamed(Display* display, const std::string& name) {
    return FindWindow(
        display, DefaultRootWindow(display), [display, &name](Window window) { return Named(display, window, name); },
        true);
}

// Finds unmapped windows too, so a match says that the window exists, not that it can be seen;
// ViewableWindowNamed tells that.
Window AnyWindowNamed(Display* display, const std::string& name) {
    return FindWindow(
        display, DefaultRootWindow(display), [display, &name](Window window) { return Named(display, window, name); },
        false);
}

std::optional<Property> ReadProperty(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // 4 M 32-bit units is far above anything a window of this program stores.
    const int status = XGetWindowProperty(display, window, AtomNamed(display, name), 0, 1L << 22, False, type,
                                          &actualType, &format, &count, &after, &data);
    // A property of another type comes back empty rather than missing; it is just as absent to us.
    if (status != Success || actualType == None || (type != AnyPropertyType && actualType != type)) {
        if (data != nullptr) {
            XFree(data);
        }
        return std::nullopt;
    }
    // A property of format 16 comes back with its type and format but with both lists empty, since
    // neither branch below takes it.
    Property result;
    result.type = actualType;
    result.format = format;
    if (format == 8) {
        result.bytes.assign(data, data + count);
    } else if (format == 32) {
        // Xlib hands out items of format 32 as C longs, which take 8 bytes each on 64-bit Linux.
        // Reading them as 32-bit integers would put a stray half between the values.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        result.items.assign(longs, longs + count);
    }
    XFree(data);
    return result;
}

// Returns the first item and ignores the rest, which suits properties that hold one number, atom
// or window. An empty list counts as absent.
std::optional<unsigned long> ReadItem(Display* display, Window window, const char* name, Atom type) {
    const std::optional<Property> raw = ReadProperty(display, window, name, type);
    if (!raw || raw->format != 32 || raw->items.empty()) {
        return std::nullopt;
    }
    return raw->items.front();
}

Rect ClientGeometry(Display* display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        Fail("the window is gone");
    }
    Rect rect;
    Window child = None;
    // The x and y in the attributes are relative to the parent, which under a window manager is
    // the frame. Translating the window's own corner (0, 0) to the root gives its position on the
    // screen.
    if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &rect.x, &rect.y, &child)) {
        Fail("the window is not on the root's screen");
    }
    rect.width = attributes.width;
    rect.height = attributes.height;
    return rect;
}

std::optional<std::string> NetWmName(Display* display, Window window) {
    return ReadText(display, window, "_NET_WM_NAME", AtomNamed(display, "UTF8_STRING"));
}

std::optional<std::string> WmName(Display* display, Window window) {
    // WM_NAME may come in more than one text encoding, so any type is accepted, and the bytes are
    // returned undecoded.
    return ReadText(display, window, "WM_NAME", AnyPropertyType);
}

std::vector<Icon> NetWmIcons(Display* display, Window window) {
    std::vector<Icon> icons;
    const std::optional<Property> raw = ReadProperty(display, window, "_NET_WM_ICON", XA_CARDINAL);
    if (!raw || raw->format != 32) {
        return icons;
    }
    // The property is a run of images, each its width, its height, then width * height pixels.
    const std::vector<unsigned long>& items = raw->items;
    std::size_t at = 0;
    // A 2 x 1 icon takes four items: `at` goes from 0 to 2 past the header and to 4 past the
    // pixels. Fewer than two items left cannot hold another header, and the loop ends.
    while (at + 2 <= items.size()) {
        Icon icon;
        icon.width = static_cast<int>(items[at]);
        icon.height = static_cast<int>(items[at + 1]);
        const std::size_t pixels = static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
        at += 2;
        // The signs are tested first, because a negative width or height would have turned into a
        // huge pixel count above. The last test keeps the copy from running past the end of the
        // property.
        if (icon.width <= 0 || icon.height <= 0 || at + pixels > items.size()) {
            break;  // malformed: report what came before it
        }
        for (std::size_t i = 0; i < pixels; ++i) {
            icon.argb.push_back(static_cast<std::uint32_t>(items[at + i]));
        }
        at += pixels;
        icons.push_back(std::move(icon));
    }
    return icons;
}

std::optional<WmClass> GetWmClass(Display* display, Window window) {
    const std::optional<std::string> text = ReadText(display, window, "WM_CLASS", XA_STRING);
    if (!text) {
        return std::nullopt;
    }
    // Two NUL-terminated strings: the instance, then the class.
    WmClass result;
    // "xterm\0XTerm\0" splits at 5 into the instance "xterm" and the class "XTerm". Without any
    // NUL the whole text becomes the instance and the class stays empty.
    const std::size_t split = text->find('\0');
    result.instance = text->substr(0, split);
    if (split != std::string::npos) {
        const std::string rest = text->substr(split + 1);
        result.name = rest.substr(0, rest.find('\0'));
    }
    return result;
}

// Searches for a POSIX extended expression anywhere in the text; to match the whole of it the
// pattern needs ^ and $. A malformed pattern throws, so that it is not mistaken for text that does
// not match.
bool Matches(const std::string& text, const std::string& pattern, bool ignoreCase) {
    regex_t compiled;
    const int flags = REG_EXTENDED | REG_NOSUB | (ignoreCase ? REG_ICASE : 0);
    if (regcomp(&compiled, pattern.c_str(), flags) != 0) {
        throw std::invalid_argument(Concat({"malformed pattern: ", pattern}));
    }
    const bool found = regexec(&compiled, text.c_str(), 0, nullptr, 0) == 0;
    regfree(&compiled);
    return found;
}

void ClosePolitely(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = AtomNamed(display, "WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(AtomNamed(display, "WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. The XSync waits for the server only; the program may close later, or decline, so
    // callers have to wait for the result themselves.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

std::string CloseThroughWindowManager(const XServer& server, Window window) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", window);
    // The option -i makes wmctrl take the window as a number instead of a title. An empty result
    // means that wmctrl exited with 0, not that the window has closed. If it still runs after 5
    // seconds, the Program's destructor kills it on return.
    Program wmctrl({"wmctrl", "-i", "-c", id}, &server);
    const std::optional<ExitStatus> asked = wmctrl.WaitForExit(Milliseconds(5000));
    if (asked.has_value() && asked->ExitedWith(0)) {
        return "";
    }
    return Concat({"wmctrl ", asked ? asked->Describe() : "still running", "; stderr:\n", wmctrl.Stderr()});
}

// A vanished window counts as not shown. Viewable means mapped along with all its ancestors; other
// windows may still cover it.
bool ShowsOnScreen(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// --- Pointer and focus ----------------------------------------------------------------------------------------

void FocusWindow(Display* display, Window window) {
    // A window manager keeps its own idea of the active window; ask it the EWMH way (source 2: a pager),
    // which nobody hears when there is none. Then set the focus directly either way.
    const Window root = DefaultRootWindow(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = AtomNamed(display, "_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    // These two masks on the root are what a window manager listens to; with an empty mask the
    // event would go to the root's creator instead.
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XRaiseWindow(display, window);
    // The server refuses the focus to a window that is not viewable. IgnoreXError swallows that
    // error, so whether the focus moved has to be checked with FocusedWindow.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

// Asks the server itself. The answer may also be None or PointerRoot, neither of which is a real
// window.
Window FocusedWindow(Display* display) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

// Gives the window manager's view, read from the root, which can differ from the server's focus.
// It is None when the property is missing.
Window ActiveWindow(Display* display) {
    return ReadItem(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW).value_or(None);
}

void MovePointer(Display* display, int rootX, int rootY) {
    // The -1 stands for the screen the pointer is on, and the coordinates are absolute. The XSync
    // here and in the functions below waits until the server has processed the event, not until a
    // client has reacted to it.
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XSync(display, False);
}

// The button stays down until ReleaseButton, so moves in between make a drag.
void PressButton(Display* display, unsigned int button) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
}

void ReleaseButton(Display* display, unsigned int button) {
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

void TypeKey(Display* display, KeySym keysym) {
    // Only the key is looked up, and no modifier is pressed with it: XK_A types the same as XK_a.
    // A keysym that the keyboard map lacks gives keycode 0.
    const KeyCode key = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XSync(display, False);
}

// --- Screenshots ----------------------------------------------------------------------------------------------

Rgb Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range(Concat({"pixel (", std::to_string(x), ", ", std::to_string(y), ") is outside a ",
                                        std::to_string(width), " x ", std::to_string(height), " image"}));
    }
    // Rows follow each other without padding, three bytes to a pixel: in an image 10 wide, (3, 2)
    // starts at (2 * 10 + 3) * 3 = 69.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                           3;
    return Rgb{rgb[at], rgb[at + 1], rgb[at + 2]};
}

Image Screenshot(Display* display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        Fail("the window is gone");
    }
    XImage* shot = XGetImage(display, window, 0, 0, static_cast<unsigned int>(attributes.width),
                             static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    // XGetImage returns null when the server refuses, for instance because the window is unmapped
    // or reaches beyond the screen. Without IgnoreXError that refusal would end the process before
    // this test.
    if (shot == nullptr) {
        Fail("XGetImage failed");
    }
    Image image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.rgb.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // XGetPixel deals with the image's byte order and pixel size, and the masks come from
            // the image itself, so the result is 8-bit RGB at any true-colour depth of the server.
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.rgb.push_back(Channel(pixel, shot->red_mask));
            image.rgb.push_back(Channel(pixel, shot->green_mask));
            image.rgb.push_back(Channel(pixel, shot->blue_mask));
        }
    }
    XDestroyImage(shot);
    return image;
}

void SavePng(const Image& image, const std::string& path) {
    std::vector<std::uint8_t> pixels = image.rgb;  // SDL wants mutable pixels even only to read them
    // The surface borrows `pixels` rather than copying them, so the vector must outlive it. The
    // pitch of width * 3 matches the unpadded rows of Image.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image.width, image.height, 24,
                                                              image.width * 3, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        Fail(Concat({"SDL_CreateRGBSurfaceWithFormatFrom: ", SDL_GetError()}));
    }
    const int result = IMG_SavePNG(surface, path.c_str());
    // Freed before the result is looked at, so that a failed save does not leak the surface.
    SDL_FreeSurface(surface);
    if (result != 0) {
        Fail(Concat({"cannot save ", path, ": ", IMG_GetError()}));
    }
}

}  // namespace korvelin::e2e
