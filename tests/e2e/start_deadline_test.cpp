// Every start has a deadline: a display server's socket that takes no connection, says nothing, hangs up or
// answers garbage ends the program in words naming the display, with status 1, as does a WAYLAND_SOCKET that is
// no connection; a termination request during the wait ends it at once with status 0.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "fake_display_server.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

// An X display number no server of this machine uses: its abstract socket and its file are both free.
int FreeXDisplayNumber() {
    for (int number = 87; number < 200; ++number) {
        struct stat status {};
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        if (stat(path.c_str(), &status) != 0 &&
            FakeDisplayServer("@" + path, FakeDisplayServer::Answer::HangUp).Listening()) {
            return number;
        }
    }
    return -1;
}

enum class System { X11, Wayland };

struct Unanswering {
    const char* name;
    System system;
    FakeDisplayServer::Answer answer;
    // The words after "Cannot open a display: ", an extended regular expression; DISPLAY_NAME stands for the
    // display's name.
    const char* words;
    std::string garbage = {};
};

void PrintTo(const Unanswering& row, std::ostream* out) { *out << row.name; }

const Unanswering Rows[] = {
    {"X11NeverAnswers", System::X11, FakeDisplayServer::Answer::Silence,
     "the X server at \"DISPLAY_NAME\" did not answer within 10 s"},
    {"X11HangsUp", System::X11, FakeDisplayServer::Answer::HangUp,
     "the X server at \"DISPLAY_NAME\" hung up before it answered"},
    {"X11AnswersGarbage", System::X11, FakeDisplayServer::Answer::Garbage,
     "the X server at \"DISPLAY_NAME\" answered with what is not the X protocol", "HTTP/1.0 400 Bad Request\r\n\r\n"},
    {"X11QueueFull", System::X11, FakeDisplayServer::Answer::QueueFull,
     "the X server at \"DISPLAY_NAME\" took no connection within 10 s: its socket's queue stayed full"},
    {"WaylandQueueFull", System::Wayland, FakeDisplayServer::Answer::QueueFull,
     "the Wayland compositor at \"DISPLAY_NAME\" took no connection within 10 s: its socket's queue stayed full"},
};

// The fake server for a row, and the environment that names it as the program's only display.
struct Setting {
    explicit Setting(const Unanswering& row) {
        if (row.system == System::X11) {
            const int number = FreeXDisplayNumber();
            displayName = Concat({":", std::to_string(number)});
            x11 = std::make_unique<FakeDisplayServer>("@/tmp/.X11-unix/X" + std::to_string(number), row.answer,
                                                      row.garbage);
            environment = {"DISPLAY=" + displayName};
        } else {
            wayland = std::make_unique<FakeCompositor>(row.answer);
            displayName = "wayland-9";
            environment = wayland->Environment();
        }
    }
    [[nodiscard]] bool Listening() const { return x11 ? x11->Listening() : wayland->Listening(); }

    std::unique_ptr<FakeDisplayServer> x11;
    std::unique_ptr<FakeCompositor> wayland;
    std::vector<std::string> environment;
    std::string displayName;
};

std::string WithDisplay(std::string pattern, const std::string& name) {
    const std::string marker = "DISPLAY_NAME";
    if (const std::size_t at = pattern.find(marker); at != std::string::npos) {
        pattern.replace(at, marker.size(), name);
    }
    return pattern;
}

class UnansweringServer : public ::testing::TestWithParam<Unanswering> {};

TEST_P(UnansweringServer, TheStartEndsWithinItsDeadlineInWordsNamingTheDisplayAndStatusOne) {
    const Setting setting(GetParam());
    ASSERT_TRUE(setting.Listening()) << "the fake server could not listen";
    Program program(KORVELIN_BINARY, setting.environment, {});
    const std::optional<ExitStatus> status = program.WaitForExit(15000ms);
    ASSERT_TRUE(status.has_value()) << "still starting 15 s on; stderr:\n" << program.Stderr();
    EXPECT_TRUE(status->ExitedWith(1)) << status->Describe() << "; stderr:\n" << program.Stderr();
    // Nothing before the program's own words: no library speaks first.
    EXPECT_TRUE(Matches(program.Stderr(), "^korvelin: Cannot open a display: " +
                                              WithDisplay(GetParam().words, setting.displayName) + ".*\n$"))
        << program.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Servers, UnansweringServer, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Unanswering>& row) { return std::string(row.param.name); });

TEST(WaitingOnAServer, ATerminationRequestWhileTheStartWaitsEndsItAtOnceWithStatusZero) {
    for (const Unanswering& row : {Rows[0], Rows[3]}) {
        const Setting setting(row);
        Program program(KORVELIN_BINARY, setting.environment, {});
        // The program is waiting on the server once the server holds its connection, or its queue is full; a
        // second is far inside the ten the wait may last.
        ASSERT_FALSE(program.WaitForExit(1000ms).has_value()) << row.name << ": ended at once; stderr:\n"
                                                              << program.Stderr();
        kill(program.Pid(), SIGTERM);
        const std::optional<ExitStatus> status = program.WaitForExit(2000ms);
        ASSERT_TRUE(status.has_value()) << row.name << ": still running two seconds after SIGTERM";
        EXPECT_TRUE(status->ExitedWith(0)) << row.name << ": " << status->Describe();
    }
}

// A descriptor WAYLAND_SOCKET hands over that is no connection: SDL itself dies of a signal on one.
TEST(HandedOverWaylandSocket, ThatIsNoConnectionEndsTheStartInWordsAndStatusOne) {
    struct Case {
        const char* value;
        const char* words;
    };
    // The program's standard streams under the harness are /dev/null and a file, never sockets.
    for (const Case c : {Case{"0", "descriptor 0 is not a socket"}, Case{"1", "descriptor 1 is not a socket"},
                         Case{"2", "descriptor 2 is not a socket"}, Case{"77", "descriptor 77 is not open"},
                         Case{"seven", "its value is no descriptor's number"}}) {
        Program program(KORVELIN_BINARY, {std::string("WAYLAND_SOCKET=") + c.value}, {});
        const std::optional<ExitStatus> status = program.WaitForExit(5000ms);
        ASSERT_TRUE(status.has_value()) << c.value << ": still running; stderr:\n" << program.Stderr();
        EXPECT_TRUE(status->ExitedWith(1)) << c.value << ": " << status->Describe();
        EXPECT_TRUE(Matches(program.Stderr(), std::string("^korvelin: Cannot open a display: the Wayland compositor "
                                                          "at \"WAYLAND_SOCKET=") +
                                                  c.value + "\" cannot be reached: " + c.words + "\\..*\n$"))
            << program.Stderr();
    }
}

}  // namespace
}  // namespace korvelin::e2e
