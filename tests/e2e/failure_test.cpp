// End-to-end checks of the program's failures: each says what went wrong in its own words and ends with status 1,
// its message box ending with it; closed standard streams change nothing. Built for the Windows program under wine
// too, with the cases that apply there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "program_under_test.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* BoxTitle = "Korvelin - run-time error";
// The end of a line the program writes: Windows' C library writes a carriage return before the line feed.
constexpr const char* LineEnd = "\r?\n";

// A file of the test's own under /tmp, removed with the object.
class ScratchFile {
public:
    explicit ScratchFile(const char* stem) { close(MakeTempFile(stem, path_)); }
    ~ScratchFile() { unlink(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

#ifndef KORVELIN_WINE_CASES
// A script that runs the program through limited_launch, with the limit of open files at `openFiles` (none when
// 0), the soft limit of processor time at `cpuSeconds` (none when 0; the hard one, whose end is SIGKILL, stays as
// it is) and the standard streams named in `closedStreams` ("012", "-" for none) closed. Both exec, so the window is
// the script's process's own.
class Launcher : public ScratchFile {
public:
    Launcher(int openFiles, const std::string& closedStreams, int cpuSeconds = 0)
        : ScratchFile("korvelin-e2e-launcher") {
        std::ofstream script(path());
        script << "#!/bin/sh\n";
        if (cpuSeconds > 0) {
            script << "ulimit -S -t " << cpuSeconds << "\n";
        }
        script << "exec '" << KORVELIN_LIMITED_LAUNCH << "' " << openFiles << " " << closedStreams << " '"
               << KORVELIN_BINARY << "'\n";
        script.close();
        EXPECT_TRUE(script) << "the launcher was not written to " << path();
        EXPECT_EQ(chmod(path().c_str(), 0700), 0);
    }
};
#endif  // KORVELIN_WINE_CASES

// An Xauthority file with one MIT-MAGIC-COOKIE-1 for every display, so that a server started with -auth on it
// lets in only the clients that present the cookie.
class CookieFile : public ScratchFile {
public:
    CookieFile() : ScratchFile("korvelin-e2e-cookie") {
        std::ofstream out(path(), std::ios::binary);
        const auto counted = [&out](const std::string& bytes) {
            out.put(static_cast<char>(bytes.size() >> 8)).put(static_cast<char>(bytes.size() & 0xff)) << bytes;
        };
        // Family 0xffff: any address; an empty display number: any display.
        out.put(static_cast<char>(0xff)).put(static_cast<char>(0xff));
        counted("");
        counted("");
        counted("MIT-MAGIC-COOKIE-1");
        counted("korvelin-e2e-key");
    }
};

std::vector<pid_t> ChildrenOf(pid_t pid) {
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child = 0; list >> child;) {
        children.push_back(child);
    }
    return children;
}

bool Ended(pid_t pid) {
    // An ended child of the program goes to init, which reaps it; a zombie still counts as ended.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, command, state;
    return !(stat >> pidText >> command >> state) || state == "Z";
}

// Waits for the caption to show a rate: the run loop is well under way.
bool ShowsARate(Display* display, Window window) {
    return WaitUntil(3000ms, [&] {
        const std::optional<std::string> caption = NetWmName(display, window);
        return caption && Matches(*caption, "fps$");
    });
}

// --- Failures and their words ---------------------------------------------------------------------------------

struct Failure {
    const char* name;
    // The words after "korvelin: ", as an extended regular expression; DISPLAY_NAME stands for the display's name.
    const char* words;
    XServerOptions screen;
    // The limit of open files the program starts with; 0 for none.
    int openFiles = 0;
    // What makes it fail once its window shows; null when it fails on its own.
    std::function<void(Display*, Window)> afterTheWindowShows;
    // Whether the message box can show: a display is there, and descriptors are left to reach it.
    bool box = true;
    // The limit of processor time the program starts with, s; 0 for none.
    int cpuSeconds = 0;
};

void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.name; }

std::string WithDisplay(std::string pattern, const std::string& name) {
    const std::string marker = "DISPLAY_NAME";
    if (const std::size_t at = pattern.find(marker); at != std::string::npos) {
        pattern.replace(at, marker.size(), name);
    }
    return pattern;
}

// Under wine only the window destroyed applies: wine meets an 8-bit screen, and limits of descriptors and of
// processor time, with failures of its own before the program's.
const Failure Failures[] = {
#ifndef KORVELIN_WINE_CASES
    {"ScreenOfEightBits", "The screen's pixel format is not supported: .*",
     XServerOptions{ScreenWidth, ScreenHeight, 8, {}}, 0, nullptr, true},
#endif
    // Under wine the window is wine's X window, whose loss wine tells Windows nothing of.
    {"WindowDestroyedByAnotherClient",
     "The window is gone: another program destroyed it",
     {},
     0,
     [](Display* display, Window window) {
         XDestroyWindow(display, window);
         XSync(display, False);
     }},
#ifndef KORVELIN_WINE_CASES
    {"CaptionCannotBeSet",
     "SDL_SetWindowTitle failed: the title bar does not show \"Korvelin - [0-9]+ fps\".*",
     {},
     5,
     [](Display*, Window) {},
     false},
    {"NoDescriptorForTheDisplay",
     "Cannot open a display: no file descriptor is left for a connection to the display \"DISPLAY_NAME\".*",
     {},
     4,
     nullptr,
     false},
    // The run loop spins, and uses up a second of processor time a second after the window shows.
    {"ProcessorTimeUsedUp",
     "The processor time the system lets the program use is used up \\(SIGXCPU\\)",
     {},
     0,
     [](Display*, Window) {},
     false,
     1},
#endif
};

// Asks the program to end while its message box is up: by SIGTERM; under wine, which ends a process by that signal
// whatever the program does, by the box's own key, Return, as a user would.
void EndWithTheBoxUp(Program& program, [[maybe_unused]] Display* display, [[maybe_unused]] Window box) {
#ifdef KORVELIN_WINE_CASES
    EXPECT_TRUE(WaitUntil(5000ms, [&] { return ShowsOnScreen(display, box); })) << "the message box never showed";
    FocusWindow(display, box);
    // Wine takes the key to the box only once it has handled the focus, which shows nowhere outside the program:
    // the key goes again until the program ends.
    WaitUntil(
        2000ms,
        [&] {
            TypeKey(display, XK_Return);
            return program.WaitForExit(0ms).has_value();
        },
        200ms);
#else
    kill(program.Pid(), SIGTERM);
#endif
}

class FailsInItsOwnWords : public ::testing::TestWithParam<Failure> {};

TEST_P(FailsInItsOwnWords, SaysWhatWentWrongShowsTheBoxAndEndsWithStatusOne) {
    const Failure& failure = GetParam();
    XServer server(failure.screen);
#ifdef KORVELIN_WINE_CASES
    // As the wine runner starts it, with no window manager: under one, wine itself often meets the destroyed window
    // in a request of its own before it reads the destruction, and Xlib then ends the process in its own words
    // (docs/windows.md).
    Program program(ProgramUnderTest(), &server);
#else
    const Launcher launcher(failure.openFiles, "-", failure.cpuSeconds);
    Program program(launcher.path(), &server);
#endif
    if (failure.afterTheWindowShows) {
        const Window window = program.WaitForWindow();
        ASSERT_NE(window, None) << "no window showed; stderr:\n" << program.Stderr();
#ifdef KORVELIN_WINE_CASES
        // Wine still works on the X window as it maps it, and a request of its own on a window destroyed meanwhile
        // ends the process in Xlib's words (docs/windows.md): the window is left to settle first.
        ASSERT_TRUE(ShowsARate(server.Connection(), window)) << "the run loop shows no rate";
#endif
        failure.afterTheWindowShows(server.Connection(), window);
    }

    Display* display = server.Connection();
    Window box = None;
    if (failure.box) {
        ASSERT_TRUE(WaitUntil(10000ms,
                              [&] {
                                  box = AnyWindowNamed(display, BoxTitle);
                                  return box != None || program.WaitForExit(0ms).has_value();
                              }))
            << "neither a message box nor an end in ten seconds; stderr:\n"
            << program.Stderr();
        ASSERT_NE(box, None) << "no message box showed; stderr:\n" << program.Stderr();
        // The box fits the screen, its words broken into lines: none is cut off at either end.
        const Rect shown = ClientGeometry(display, box);
        EXPECT_LE(shown.width, server.Width()) << "the message box is wider than the screen";
        // Whoever shows the box, a request to end while it is up ends the program with the error's status, and
        // the box with it.
        const std::vector<pid_t> helpers = ChildrenOf(program.Pid());
        EndWithTheBoxUp(program, display, box);
        const std::optional<ExitStatus> status = program.WaitForExit(2000ms);
        ASSERT_TRUE(status.has_value()) << "still running two seconds after it was asked to end with its box up";
        EXPECT_TRUE(status->ExitedWith(1)) << status->Describe();
        EXPECT_TRUE(WaitUntil(2000ms, [&] { return AnyWindowNamed(display, BoxTitle) == None; }))
            << "the message box stayed on the screen after the program ended";
        for (const pid_t helper : helpers) {
            EXPECT_TRUE(WaitUntil(2000ms, [&] { return Ended(helper); }))
                << "the program's child " << helper << " outlived it";
        }
    } else {
        const std::optional<ExitStatus> status = program.WaitForExit(10000ms);
        ASSERT_TRUE(status.has_value()) << "still running ten seconds on; stderr:\n" << program.Stderr();
        EXPECT_TRUE(status->ExitedWith(1)) << status->Describe();
    }
    const std::string said = program.Stderr();
    EXPECT_TRUE(Matches(said, "(^|\n)korvelin: " + WithDisplay(failure.words, server.DisplayName()) + LineEnd))
        << "stderr:\n"
        << said;
    EXPECT_FALSE(Matches(said, "X Error|BadWindow|BadDrawable")) << "the X library spoke instead:\n" << said;
}

INSTANTIATE_TEST_SUITE_P(Cases, FailsInItsOwnWords, ::testing::ValuesIn(Failures),
                         [](const ::testing::TestParamInfo<Failure>& row) { return std::string(row.param.name); });

// --- No display to open ---------------------------------------------------------------------------------------

// Ends at once with status 1 and `words` (an extended regular expression) after "korvelin: " on stderr.
void ExpectRefusedStart(Program& program, const std::string& words) {
    const std::optional<ExitStatus> status = program.WaitForExit(10000ms);
    ASSERT_TRUE(status.has_value()) << "still running ten seconds on; stderr:\n" << program.Stderr();
    EXPECT_TRUE(status->ExitedWith(1)) << status->Describe();
    const std::string said = program.Stderr();
    EXPECT_TRUE(Matches(said, "(^|\n)korvelin: Cannot open a display: " + words + LineEnd)) << "stderr:\n" << said;
    EXPECT_FALSE(Matches(said, "is DISPLAY set")) << "stderr:\n" << said;
}

// What follows the words for a server that does not answer, and the words after "no display is named: ". Wine tells
// the program only that its display did not open, not why; and its display is always an X server.
#ifdef KORVELIN_WINE_CASES
constexpr const char* CauseUnderWine = ", or it refused wine's connection \\(.*\\)";
constexpr const char* NoDisplayNamed = "wine shows the window on an X server, and DISPLAY, which names it, is not set";
#else
constexpr const char* CauseUnderWine = "";
constexpr const char* NoDisplayNamed = "neither DISPLAY nor WAYLAND_DISPLAY is set.*";
#endif

TEST(NoDisplayToOpen, ADisplayWhereNoServerAnswersIsNamedAsSuch) {
    // A display number far above those the tests' servers take (the first free ones), with no server's socket or
    // lock file.
    int number = 9000;
    while (access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0 ||
           access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) {
        ++number;
    }
    const std::string name = Concat({":", std::to_string(number)});
    Program program(ProgramUnderTest(), nullptr, {"DISPLAY=" + name});
    ExpectRefusedStart(program,
                       "no X server answers at the display \"" + name + "\" that DISPLAY names" + CauseUnderWine);
}

#ifndef KORVELIN_WINE_CASES
// Not under wine, which says no more of a refusal or of a missing screen than of a server not there (above).
TEST(NoDisplayToOpen, AServerThatRefusesTheConnectionIsQuotedWithItsReason) {
    const CookieFile cookie;
    // The test's own connection presents the cookie; the program is given none.
    const std::optional<std::string> previous = std::getenv("XAUTHORITY") != nullptr
                                                    ? std::optional<std::string>(std::getenv("XAUTHORITY"))
                                                    : std::nullopt;
    setenv("XAUTHORITY", cookie.path().c_str(), 1);
    XServer server(XServerOptions{ScreenWidth, ScreenHeight, 24, {"-auth", cookie.path()}});
    Program program(KORVELIN_BINARY, &server, {"XAUTHORITY=/nonexistent"});
    ExpectRefusedStart(program,
                       "the X server at \"" + server.DisplayName() + "\" refused the connection: .*[Aa]uthori.*");
    if (previous) {
        setenv("XAUTHORITY", previous->c_str(), 1);
    } else {
        unsetenv("XAUTHORITY");
    }
}

TEST(NoDisplayToOpen, AScreenTheServerLacksIsNamedWithTheScreensItHas) {
    const XServer server;
    const std::string name = server.DisplayName() + ".9";
    Program program(KORVELIN_BINARY, nullptr, {"DISPLAY=" + name});
    ExpectRefusedStart(program, "the X server at \"" + server.DisplayName() +
                                    "\" has no screen 9 \\(it has 1 screen, 0\\): DISPLAY names \"" + name + "\"");
}

#endif  // KORVELIN_WINE_CASES

TEST(NoDisplayToOpen, NoDisplayNamedAtAllSaysSo) {
    // No runtime folder either, where the Wayland client library would look for a compositor and complain.
    Program program(ProgramUnderTest(), nullptr, {"XDG_RUNTIME_DIR="});
    ExpectRefusedStart(program, std::string("no display is named: ") + NoDisplayNamed);
    EXPECT_TRUE(Matches(program.Stderr(), "^korvelin: ")) << "a library spoke first:\n" << program.Stderr();
}

#ifndef KORVELIN_WINE_CASES
// --- Closed standard streams ----------------------------------------------------------------------------------
// Not under wine: the streams are the wine runner's and wine's own processes', not the program's alone.

// With stderr closed the X connection would take its place, and the words at the display's loss would go into it.
TEST(ClosedStandardStreams, WithStderrClosedTheProgramRunsAndEndsAsUsual) {
    const Launcher launcher(0, "2");
    {
        XServer server;
        Program program(launcher.path(), &server);
        ASSERT_NE(program.WaitForWindow(), None) << "no window showed with the standard streams closed";
        ASSERT_TRUE(ShowsARate(server.Connection(), program.WindowId())) << "the run loop shows no rate";
        kill(program.Pid(), SIGTERM);
        const std::optional<ExitStatus> status = program.WaitForExit(2000ms);
        ASSERT_TRUE(status.has_value()) << "still running two seconds after SIGTERM";
        EXPECT_TRUE(status->ExitedWith(0)) << status->Describe();
    }
    XServer server;
    Program program(launcher.path(), &server);
    ASSERT_NE(program.WaitForWindow(), None) << "no window showed with the standard streams closed";
    ASSERT_TRUE(ShowsARate(server.Connection(), program.WindowId())) << "the run loop shows no rate";
    server.Shutdown();
    const std::optional<ExitStatus> status = program.WaitForExit(2000ms);
    ASSERT_TRUE(status.has_value()) << "still running two seconds after the X server went away";
    EXPECT_TRUE(status->ExitedWith(1)) << status->Describe();
}
#endif  // KORVELIN_WINE_CASES

}  // namespace
}  // namespace korvelin::e2e
