// SIGIO on the display's connection (X11 or Wayland) and Xlib's queue length, or SDL's queue in a page: the pump's
// check for waiting input.
#include "pending_input.hpp"

#include <atomic>
#include <cstring>

#include <SDL.h>

// Signals, descriptors and the display's own library: only where the display may be X11 or Wayland.
// Elsewhere (Windows) every pass pumps.
#if defined(KORVELIN_HAVE_XLIB) && defined(SDL_VIDEO_DRIVER_X11) && defined(__unix__)
#define KORVELIN_WATCH_X11 1
#endif
#if defined(KORVELIN_HAVE_WAYLAND) && defined(SDL_VIDEO_DRIVER_WAYLAND) && defined(__unix__)
#include <poll.h>
#include <wayland-client.h>
#define KORVELIN_WATCH_WAYLAND 1
#endif
#if KORVELIN_WATCH_X11 || KORVELIN_WATCH_WAYLAND
#include <csignal>

#include <SDL_syswm.h>
#include <fcntl.h>
#include <unistd.h>
#define KORVELIN_WATCH_SIGNAL 1
#endif

namespace korvelin {
namespace {

// Set by the SIGIO handler, cleared by the pump. Starts set: data may have come before arming.
// A lock-free atomic stays safe in a signal handler whichever thread the signal lands on.
std::atomic<int> inputArrived{1};
static_assert(std::atomic<int>::is_always_lock_free);

#if KORVELIN_WATCH_SIGNAL
extern "C" void NoteInputArrived(int /*signal*/) { inputArrived.store(1); }

// The SIGIO action before arming, put back on disarming.
struct sigaction previousAction {};

// Arms SIGIO on the connection; false, with nothing left changed, when the system refuses.
bool ArmSignal(int connection) {
    struct sigaction action {};
    action.sa_handler = NoteInputArrived;
    sigemptyset(&action.sa_mask);
    // Calls that SA_RESTART cannot resume (poll, select) fail with EINTR, which Xlib and
    // SDL retry; the rest resume by themselves.
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGIO, &action, &previousAction) != 0) {
        return false;
    }
    const int flags = fcntl(connection, F_GETFL);
    if (fcntl(connection, F_SETOWN, getpid()) != 0 || flags == -1 ||
        fcntl(connection, F_SETFL, flags | O_ASYNC) != 0) {
        sigaction(SIGIO, &previousAction, nullptr);
        return false;
    }
    return true;
}

void DisarmSignal(int connection) {
    const int flags = fcntl(connection, F_GETFL);
    if (flags != -1) {
        fcntl(connection, F_SETFL, flags & ~O_ASYNC);
    }
    sigaction(SIGIO, &previousAction, nullptr);
}
#endif

#if KORVELIN_WATCH_WAYLAND
// Whether bytes still wait on the connection: one read of SDL's pump takes at most a buffer's
// worth, and what it left arrived before the last Clear, so no new SIGIO will tell of it.
bool ConnectionReadable(int connection) {
    pollfd watched{.fd = connection, .events = POLLIN, .revents = 0};
    return poll(&watched, 1, 0) > 0;
}
#endif

}  // namespace

PendingInput::PendingInput(SDL_Window* window) {
    // SDL's pump fetches nothing in a page: the browser's listeners run between slices and queue their events
    // themselves.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "emscripten") == 0) {
        watched_ = Watched::Page;
    }
#if KORVELIN_WATCH_SIGNAL
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
#endif
#if KORVELIN_WATCH_X11
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        connection_ = ConnectionNumber(display);
        if (ArmSignal(connection_)) {
            display_ = display;
            watched_ = Watched::X11;
        }
    }
#endif
#if KORVELIN_WATCH_WAYLAND
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_WAYLAND) {
        wl_display* display = info.info.wl.display;
        connection_ = wl_display_get_fd(display);
        if (ArmSignal(connection_)) {
            display_ = display;
            watched_ = Watched::Wayland;
        }
    }
#endif
    static_cast<void>(window);
}

PendingInput::~PendingInput() {
#if KORVELIN_WATCH_SIGNAL
    if (watched_ == Watched::X11 || watched_ == Watched::Wayland) {
        DisarmSignal(connection_);
    }
#endif
}

bool PendingInput::Maybe() const {
    switch (watched_) {
    case Watched::X11:
#if KORVELIN_WATCH_X11
        // XQLength reads the queue's length without taking the display's lock, which only
        // this thread ever holds: the same answer as XEventsQueued(QueuedAlready), cheaper.
        return inputArrived.load() != 0 || XQLength(static_cast<Display*>(display_)) > 0;
#endif
    case Watched::Wayland:
        // SDL's drain leaves the client library's queue empty, and whatever fills it again
        // was read from the connection, so it arrived after the last Clear or was still
        // waiting at the end of the drain (see Drained): the flag alone tells.
        return inputArrived.load() != 0;
    case Watched::Page:
        return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    case Watched::Nothing:
        break;
    }
    return true;
}

void PendingInput::Clear() { inputArrived.store(0); }

void PendingInput::Drained() {
#if KORVELIN_WATCH_WAYLAND
    if (watched_ == Watched::Wayland && ConnectionReadable(connection_)) {
        inputArrived.store(1);
    }
#endif
}

#if KORVELIN_WATCH_SIGNAL
namespace {
void ChangeSigio(int how) {
    sigset_t io;
    sigemptyset(&io);
    sigaddset(&io, SIGIO);
    sigprocmask(how, &io, nullptr);
}
}  // namespace

PendingInput::Held::Held() { ChangeSigio(SIG_BLOCK); }
PendingInput::Held::~Held() { ChangeSigio(SIG_UNBLOCK); }
#else
PendingInput::Held::Held() = default;
PendingInput::Held::~Held() = default;
#endif

}  // namespace korvelin
