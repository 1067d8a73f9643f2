// On a POSIX system: the standard streams kept open from the start, and the message box tied to the process.
#include "process_edge.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "platform.hpp"

#if KORVELIN_LINUX
#include <sys/prctl.h>
#endif

namespace korvelin {
namespace {

// The error is what the program ends with, whatever asks it to end while its box is up.
extern "C" void EndWithTheError(int /*signal*/) { _exit(EXIT_FAILURE); }

#if KORVELIN_LINUX
// SDL's X11 message box may run in a child process of its own; this one dies with its parent.
extern "C" void DieWithTheParent() {
    const pid_t parent = getppid();
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
        _exit(EXIT_FAILURE);
    }
}
#endif

// Only what a signal handler may call: the words are written as they stand, in one write.
template <std::size_t Length>
void EndInWords(const char (&words)[Length]) {
    const ssize_t written = write(STDERR_FILENO, words, Length - 1);
    static_cast<void>(written);
    _exit(EXIT_FAILURE);
}

extern "C" void EndAtTheLimit(int signal) {
    if (signal == SIGXCPU) {
        EndInWords("korvelin: The processor time the system lets the program use is used up (SIGXCPU)\n");
    }
    EndInWords("korvelin: A file the program writes reached the largest size the system lets it have (SIGXFSZ)\n");
}

extern "C" void EndAsAskedTo(int /*signal*/) { _exit(EXIT_SUCCESS); }

// SDL turns SIGTERM into a quit event, which ends the program as a close does; a hang-up goes the same way.
extern "C" void TerminateOnHangUp(int /*signal*/) { raise(SIGTERM); }

// Each of `signals` handled by `handler` from now on.
void HandleWith(void (*handler)(int), std::initializer_list<int> signals, int flags = 0) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (const int signal : signals) {
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

void SurviveBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

void EndInWordsAtResourceLimits() { HandleWith(EndAtTheLimit, {SIGXCPU, SIGXFSZ}); }

void EndAtOnceOnTermination() { HandleWith(EndAsAskedTo, {SIGTERM, SIGINT}); }

void LeaveTerminationToSdl() {
    for (const int request : {SIGTERM, SIGINT}) {
        signal(request, SIG_DFL);
    }
}

void EndOnHangUpAsOnTermination() { HandleWith(TerminateOnHangUp, {SIGHUP}, SA_RESTART); }

void TieTheBoxToThisProcess() {
    HandleWith(EndWithTheError, {SIGTERM, SIGINT, SIGHUP});
#if KORVELIN_LINUX
    pthread_atfork(nullptr, nullptr, DieWithTheParent);
#endif
}

void KeepStandardStreamsOpen() {
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (fcntl(stream, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free descriptor is this very one, as the ones below it are open.
            if (open("/dev/null", O_RDWR) != stream) {
                std::_Exit(EXIT_FAILURE);
            }
        }
    }
}

}  // namespace korvelin
