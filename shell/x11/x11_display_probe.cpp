// Tries the display named by DISPLAY with Xlib, its error output caught, to tell one failure from another.
#include "x11/x11_display_probe.hpp"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvelin {
namespace {

std::string NoDescriptorLeft(const std::string& display) {
    rlimit limit{};
    // The soft limit is named only when it can be read and is finite: a limit of 1024 adds " (at
    // most 1024 may be open)", otherwise nothing is added.
    const std::string most = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                 ? " (at most " + std::to_string(limit.rlim_cur) + " may be open)"
                                 : "";
    return "no file descriptor is left for a connection to the display \"" + display + "\": " + std::strerror(EMFILE) +
           most;
}

// EMFILE is this process's own limit reached, ENFILE the whole system's.
bool OutOfDescriptors(int error) { return error == EMFILE || error == ENFILE; }

}  // namespace

// Xlib's connection writes a server's refusal to stderr itself: it is caught here, through a pipe,
// while a connection is tried.
std::string WhyX11DisplayFails(const std::string& display, const std::string& sdlError) {
    int caught[2];
    const int stderrCopy = dup(STDERR_FILENO);
    if (stderrCopy < 0 || pipe2(caught, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Saved first, since the close below may overwrite errno.
        const int error = errno;
        if (stderrCopy >= 0) {
            close(stderrCopy);
        }
        if (OutOfDescriptors(error)) {
            return NoDescriptorLeft(display);
        }
        return "the display \"" + display + "\" cannot be opened: " + sdlError;
    }
    // From here until stderr is put back, whatever the process writes to it lands in the pipe.
    // Nothing reads meanwhile, so the non-blocking end keeps a full pipe from hanging the attempt.
    dup2(caught[1], STDERR_FILENO);
    errno = 0;
    Display* connection = XOpenDisplay(display.c_str());
    // Read before dup2 and close can change it; zeroed above so that no older error passes for
    // this attempt's.
    const int error = errno;
    dup2(stderrCopy, STDERR_FILENO);
    close(stderrCopy);
    // With stderr restored, this was the last write end here: an empty pipe then reads as its end,
    // 0 bytes.
    close(caught[1]);
    char reason[512] = {};
    const ssize_t got = read(caught[0], reason, sizeof reason - 1);
    close(caught[0]);
    std::string said = got > 0 ? std::string(reason, static_cast<std::size_t>(got)) : "";
    // "Refused. \n" becomes "Refused", to end the message cleanly.
    while (!said.empty() && (said.back() == '\n' || said.back() == ' ' || said.back() == '.')) {
        said.pop_back();
    }
    if (connection != nullptr) {
        XCloseDisplay(connection);
        return "the X server at \"" + display + "\" answers, but the window cannot be shown there: " + sdlError;
    }
    // The server's own words outrank errno, which is consulted only when nothing was caught.
    if (!said.empty()) {
        return "the X server at \"" + display + "\" refused the connection: " + said;
    }
    if (OutOfDescriptors(error)) {
        return NoDescriptorLeft(display);
    }
    return "no X server answers at the display \"" + display + "\" that DISPLAY names";
}

}  // namespace korvelin
