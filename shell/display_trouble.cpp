// Tries the display named by DISPLAY with Xlib, its error output caught, to tell one failure from another.
#include "display_trouble.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#if defined(KORVELIN_HAVE_XLIB) && defined(__unix__)
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#define KORVELIN_PROBE_X11 1
#endif

namespace korvelin {
namespace {

// A variable set to the empty string counts as not set, so DISPLAY="" is handled like no DISPLAY
// at all.
bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

#if KORVELIN_PROBE_X11
// Names the soft limit, which is the one that stops this process: a limit of 256 adds " (at most
// 256 may be open)". Nothing is added when it is unlimited or cannot be read.
std::string NoDescriptorLeft(const std::string& display) {
    rlimit limit{};
    const std::string most = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                 ? " (at most " + std::to_string(limit.rlim_cur) + " may be open)"
                                 : "";
    return "no file descriptor is left for a connection to the display \"" + display + "\": " + std::strerror(EMFILE) +
           most;
}

// EMFILE means this process has reached its own limit, ENFILE that the whole system has.
bool OutOfDescriptors(int error) { return error == EMFILE || error == ENFILE; }

// Xlib's connection writes a server's refusal to stderr itself: it is caught here, through a pipe,
// while a connection is tried.
std::string TryX11(const std::string& display, const std::string& sdlError) {
    int caught[2];
    const int stderrCopy = dup(STDERR_FILENO);
    // Non-blocking, since nobody reads the pipe until the attempt is over: a writer that filled it
    // would otherwise wait for ever. When dup fails, pipe2 is not tried, so only the copy of
    // stderr can need closing below.
    if (stderrCopy < 0 || pipe2(caught, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int error = errno;
        if (stderrCopy >= 0) {
            close(stderrCopy);
        }
        if (OutOfDescriptors(error)) {
            return NoDescriptorLeft(display);
        }
        return "the display \"" + display + "\" cannot be opened: " + sdlError;
    }
    dup2(caught[1], STDERR_FILENO);
    // Cleared so that an error left by an earlier call is not taken for a shortage of descriptors;
    // it is saved straight after the attempt, before the clean-up calls can change it.
    errno = 0;
    Display* connection = XOpenDisplay(display.c_str());
    const int error = errno;
    dup2(stderrCopy, STDERR_FILENO);
    close(stderrCopy);
    // The last write end here, the other having gone when stderr was restored: the read then meets
    // the end of the data.
    close(caught[1]);
    char reason[512] = {};
    const ssize_t got = read(caught[0], reason, sizeof reason - 1);
    close(caught[0]);
    std::string said = got > 0 ? std::string(reason, static_cast<std::size_t>(got)) : "";
    // The reason goes at the end of a sentence of ours: "No protocol specified\n" becomes "No
    // protocol specified".
    while (!said.empty() && (said.back() == '\n' || said.back() == ' ' || said.back() == '.')) {
        said.pop_back();
    }
    if (connection != nullptr) {
        XCloseDisplay(connection);
        return "the X server at \"" + display + "\" answers, but the window cannot be shown there: " + sdlError;
    }
    if (!said.empty()) {
        return "the X server at \"" + display + "\" refused the connection: " + said;
    }
    if (OutOfDescriptors(error)) {
        return NoDescriptorLeft(display);
    }
    return "no X server answers at the display \"" + display + "\" that DISPLAY names";
}
#endif

}  // namespace

std::string WhyNoDisplayOpens(const std::string& sdlError) {
    if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) {
        return "no display is named: neither DISPLAY nor WAYLAND_DISPLAY is set, so there is nowhere to show "
               "the window";
    }
#if KORVELIN_PROBE_X11
    // DISPLAY goes first when both variables are set; the Wayland name is used only without it, or
    // where the probe is not built.
    if (Named("DISPLAY")) {
        return TryX11(std::getenv("DISPLAY"), sdlError);
    }
#endif
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return "the display \"" + std::string(wayland != nullptr ? wayland : "") + "\" cannot be opened: " + sdlError;
}

}  // namespace korvelin
