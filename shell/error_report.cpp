// The run-time error's words on stderr and in a message box; the standard streams kept open from the start.
#include "error_report.hpp"

#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace korvelin {
namespace {

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
// The error is what the program ends with, whatever asks it to end while its box is up.
extern "C" void EndWithTheError(int /*signal*/) { _exit(EXIT_FAILURE); }

#if defined(__linux__)
// SDL's X11 message box may run in a child process of its own; this one dies with its parent.
extern "C" void DieWithTheParent() {
    const pid_t parent = getppid();
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
        _exit(EXIT_FAILURE);
    }
}
#endif

void TieTheBoxToThisProcess() {
    struct sigaction action {};
    action.sa_handler = EndWithTheError;
    sigemptyset(&action.sa_mask);
    for (const int request : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(request, &action, nullptr);
    }
#if defined(__linux__)
    pthread_atfork(nullptr, nullptr, DieWithTheParent);
#endif
}
#else
void TieTheBoxToThisProcess() {}
#endif

}  // namespace

void ReportRuntimeError(const std::string& message) {
    std::fprintf(stderr, "korvelin: %s\n", message.c_str());
    std::fflush(stderr);
    TieTheBoxToThisProcess();
    // The message box shows only where a display is there; stderr already has the words.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Korvelin - run-time error", message.c_str(), nullptr);
}

void KeepStandardStreamsOpen() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (fcntl(stream, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free descriptor is this very one, as the ones below it are open.
            if (open("/dev/null", O_RDWR) != stream) {
                std::_Exit(EXIT_FAILURE);
            }
        }
    }
#endif
}

}  // namespace korvelin
