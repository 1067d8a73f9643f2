// Tries the display named by DISPLAY with Xlib, its error output caught: a screen refused early, a failure told.
#include "x11/x11_display_probe.hpp"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "checked.hpp"
#include "x11/x11_visual.hpp"

namespace korvelin {
namespace {

// Opens a display with Xlib to learn what stands in the way, and closes any connection it gets.
// TryDisplay makes the try and fills an Attempt; from it WhyX11DisplayFails rules out causes in
// turn, with MissingScreen making a second try without the screen number. RefuseAPaletteScreen
// uses the same try to look at the default screen's visual. While a try runs, the whole process's
// stderr goes to a pipe, so other output written there meanwhile is caught too.
std::string NoDescriptorLeft(const std::string& display) {
    rlimit limit{};
    const std::string most = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                 ? " (at most " + std::to_string(limit.rlim_cur) + " may be open)"
                                 : "";
    return "no file descriptor is left for a connection to the display \"" + display + "\": " + std::strerror(EMFILE) +
           most;
}

bool OutOfDescriptors(int error) { return error == EMFILE || error == ENFILE; }

// One try of the display with Xlib. Xlib writes a server's refusal to stderr itself: it is caught here, through a
// pipe, while the connection is tried. False where no pipe could be made to catch it, the display untried.
struct Attempt {
    // Left open by TryDisplay: the caller must close it.
    Display* connection = nullptr;
    std::string said;
    // The errno of the open, or of the failed dup or pipe2 where TryDisplay returns false.
    int error = 0;
};

bool TryDisplay(const std::string& display, Attempt& attempt) {
    int caught[2];
    const int stderrCopy = dup(STDERR_FILENO);
    // Nothing reads the pipe until XOpenDisplay is back, so a write to a full pipe must fail
    // rather than block.
    if (stderrCopy < 0 || pipe2(caught, O_CLOEXEC | O_NONBLOCK) != 0) {
        attempt.error = errno;
        if (stderrCopy >= 0) {
            close(stderrCopy);
        }
        return false;
    }
    dup2(caught[1], STDERR_FILENO);
    errno = 0;
    attempt.connection = XOpenDisplay(display.c_str());
    // Taken before the clean-up calls below, which may set errno themselves.
    attempt.error = errno;
    dup2(stderrCopy, STDERR_FILENO);
    close(stderrCopy);
    close(caught[1]);
    char reason[512] = {};
    const ssize_t got = read(caught[0], reason, sizeof reason - 1);
    close(caught[0]);
    attempt.said = got > 0 ? std::string(reason, static_cast<std::size_t>(got)) : "";
    // The callers put this text inside their own sentence, so "refused.\n" becomes "refused".
    while (!attempt.said.empty() &&
           (attempt.said.back() == '\n' || attempt.said.back() == ' ' || attempt.said.back() == '.')) {
        attempt.said.pop_back();
    }
    return true;
}

// Where `display` names a screen (":0.9") and the server without it opens: that the server lacks the screen.
std::string MissingScreen(const std::string& display) {
    const std::size_t colon = display.rfind(':');
    // The search starts at the colon because a host name may hold dots: "a.b:0.9" gives the server
    // "a.b:0" and the screen "9".
    const std::size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || dot == std::string::npos) {
        return "";
    }
    const std::string server = display.substr(0, dot);
    Attempt attempt;
    if (!TryDisplay(server, attempt) || attempt.connection == nullptr) {
        return "";
    }
    const int screens = ScreenCount(attempt.connection);
    XCloseDisplay(attempt.connection);
    return "the X server at \"" + server + "\" has no screen " + display.substr(dot + 1) + " (it has " +
           std::to_string(screens) + (screens == 1 ? " screen, 0" : " screens, 0 to " + std::to_string(screens - 1)) +
           "): DISPLAY names \"" + display + "\"";
}

}  // namespace

std::string WhyX11DisplayFails(const std::string& display, const std::string& sdlError) {
    Attempt attempt;
    if (!TryDisplay(display, attempt)) {
        if (OutOfDescriptors(attempt.error)) {
            return NoDescriptorLeft(display);
        }
        return "the display \"" + display + "\" cannot be opened: " + sdlError;
    }
    if (attempt.connection != nullptr) {
        XCloseDisplay(attempt.connection);
        return "the X server at \"" + display + "\" answers, but the window cannot be shown there: " + sdlError;
    }
    if (!attempt.said.empty()) {
        return "the X server at \"" + display + "\" refused the connection: " + attempt.said;
    }
    // Asked before MissingScreen, whose second try needs descriptors of its own.
    if (OutOfDescriptors(attempt.error)) {
        return NoDescriptorLeft(display);
    }
    if (const std::string lacking = MissingScreen(display); !lacking.empty()) {
        return lacking;
    }
    return "no X server answers at the display \"" + display + "\" that DISPLAY names";
}

void RefuseAPaletteScreen(const std::string& display) {
    Attempt attempt;
    if (!TryDisplay(display, attempt) || attempt.connection == nullptr) {
        return;
    }
    const Visual* visual = DefaultVisual(attempt.connection, DefaultScreen(attempt.connection));
    const int depth = DefaultDepth(attempt.connection, DefaultScreen(attempt.connection));
    const bool direct = HoldsChannelsDirectly(visual);
    // The visual belongs to the connection and goes with it, so the depth and the answer about its
    // channels are taken first.
    XCloseDisplay(attempt.connection);
    if (!direct) {
        Raise(ErrorKind::Toolkit, "The screen's pixel format is not supported: the X screen's " +
                                      std::to_string(depth) +
                                      " bits a pixel hold palette entries; the window needs a screen whose pixels "
                                      "hold their colours directly in 15 to 24 bits of colour");
    }
}

}  // namespace korvelin
