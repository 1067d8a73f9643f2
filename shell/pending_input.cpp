// SIGIO on the X11 connection and Xlib's queue length: the pump's check for waiting input.
#include "pending_input.hpp"

#include <atomic>
#include <csignal>

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(KORVELIN_HAVE_XLIB) && defined(SDL_VIDEO_DRIVER_X11) && defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#define KORVELIN_WATCH_X11 1
#endif

namespace korvelin {
namespace {

// Set by the SIGIO handler, cleared by the pump. Starts set: data may have come before arming.
// A lock-free atomic stays safe in a signal handler whichever thread the signal lands on.
std::atomic<int> inputArrived{1};
static_assert(std::atomic<int>::is_always_lock_free);

#if KORVELIN_WATCH_X11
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
    if (fcntl(connection, F_SETOWN, getpid()) != 0 || flags == -1 || fcntl(connection, F_SETFL, flags | O_ASYNC) != 0) {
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

}  // namespace

PendingInput::PendingInput(SDL_Window* window) {
#if KORVELIN_WATCH_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        connection_ = ConnectionNumber(display);
        if (ArmSignal(connection_)) {
            display_ = display;
        }
    }
#else
    static_cast<void>(window);
#endif
}

PendingInput::~PendingInput() {
#if KORVELIN_WATCH_X11
    if (display_ != nullptr) {
        DisarmSignal(connection_);
    }
#endif
}

bool PendingInput::Maybe() const {
#if KORVELIN_WATCH_X11
    if (display_ != nullptr) {
        // XQLength reads the queue's length without taking the display's lock, which only
        // this thread ever holds: the same answer as XEventsQueued(QueuedAlready), cheaper.
        return inputArrived.load() != 0 || XQLength(static_cast<Display*>(display_)) > 0;
    }
#endif
    return true;
}

void PendingInput::Clear() { inputArrived.store(0); }

#if KORVELIN_WATCH_X11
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
