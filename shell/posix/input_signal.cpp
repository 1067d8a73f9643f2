// Arms and disarms SIGIO on a connection, and blocks it while SDL reads a flood.
#include "posix/input_signal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace korvelin {
namespace {

extern "C" void NoteInputArrived(int /*signal*/) { InputSignal::NoteArrival(); }

// The SIGIO action before arming, put back on disarming.
struct sigaction previousAction {};

void ChangeSigio(int how) {
    sigset_t io;
    sigemptyset(&io);
    sigaddset(&io, SIGIO);
    sigprocmask(how, &io, nullptr);
}

}  // namespace

std::atomic<bool> InputSignal::arrived{true};

std::unique_ptr<InputSignal> InputSignal::Arm(int connection) {
    struct sigaction action {};
    action.sa_handler = NoteInputArrived;
    sigemptyset(&action.sa_mask);
    // Calls that SA_RESTART cannot resume (poll, select) fail with EINTR, which Xlib and
    // SDL retry; the rest resume by themselves.
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGIO, &action, &previousAction) != 0) {
        return nullptr;
    }
    const int flags = fcntl(connection, F_GETFL);
    if (fcntl(connection, F_SETOWN, getpid()) != 0 || flags == -1 ||
        fcntl(connection, F_SETFL, flags | O_ASYNC) != 0) {
        sigaction(SIGIO, &previousAction, nullptr);
        return nullptr;
    }
    return std::unique_ptr<InputSignal>(new InputSignal(connection));
}

InputSignal::~InputSignal() {
    const int flags = fcntl(connection_, F_GETFL);
    if (flags != -1) {
        fcntl(connection_, F_SETFL, flags & ~O_ASYNC);
    }
    sigaction(SIGIO, &previousAction, nullptr);
}

InputSignal::Held::Held() { ChangeSigio(SIG_BLOCK); }
InputSignal::Held::~Held() { ChangeSigio(SIG_UNBLOCK); }

}  // namespace korvelin
