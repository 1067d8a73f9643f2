// A compositor that cannot carry the window, or goes: the program says so and ends, or uses the X11 display it also
// has.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bead_finder.hpp"
#include "child_process.hpp"
#include "fake_display_server.hpp"
#include "sway_session.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

// weston of its own: headless, which offers no seat at all (the case that crashed SDL inside its start-up), or in
// a window on an X server, with a seat fed by the X server's pointer.
class Weston {
public:
    explicit Weston(const XServer* nestedIn = nullptr) {
        char folder[] = "/tmp/korvelin-e2e-weston-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            Fail("mkdtemp failed");
        }
        runtime_ = folder;
        const char* path = std::getenv("PATH");
        std::vector<std::string> command{"weston", "--socket=wayland-1", "--idle-time=0"};
        std::vector<std::string> environment{Concat({"PATH=", path != nullptr ? path : "/usr/bin:/bin"}),
                                             Concat({"XDG_RUNTIME_DIR=", runtime_})};
        if (nestedIn == nullptr) {
            command.emplace_back("--backend=headless-backend.so");
        } else {
            // No panel: its clock would change the screen beside the window.
            const std::string config = runtime_ + "/weston.ini";
            std::ofstream(config) << "[shell]\npanel-position=none\n";
            command.insert(command.end(), {"--backend=x11-backend.so", "--use-pixman", "--width=1000", "--height=800",
                                           Concat({"--config=", config})});
            environment.push_back(Concat({"DISPLAY=", nestedIn->DisplayName()}));
        }
        weston_ = Spawn(command, environment, -1, -1);
        const bool up = WaitUntil(Milliseconds(10000), [this] { return std::filesystem::exists(Socket()); });
        if (!up) {
            StopChild(weston_);
            std::filesystem::remove_all(runtime_);
            Fail("weston did not come up");
        }
    }
    ~Weston() {
        StopChild(weston_);
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    std::string Socket() const { return runtime_ + "/wayland-1"; }
    std::vector<std::string> Environment() const {
        return {Concat({"XDG_RUNTIME_DIR=", runtime_}), "WAYLAND_DISPLAY=wayland-1"};
    }

private:
    std::string runtime_;
    pid_t weston_ = -1;
};

// The program alone on the compositor whose display `environment` names: it says what is wrong there and ends
// with status 1, never by a signal.
// `library`: what the Wayland client library itself says on stderr before it, a pattern.
void ExpectRefusal(const std::vector<std::string>& environment, const std::string& words, Milliseconds within,
                   const std::string& library = "") {
    Program program(KORVELIN_BINARY, environment, {});
    const std::optional<ExitStatus> status = program.WaitForExit(within);
    ASSERT_TRUE(status.has_value()) << "korvelin still runs; stderr:\n" << program.Stderr();
    EXPECT_TRUE(status->ExitedWith(1)) << status->Describe() << "; stderr:\n" << program.Stderr();
    EXPECT_TRUE(
        Matches(program.Stderr(),
                "^" + library + "korvelin: Cannot open a display: the Wayland compositor at \"" + words + ".*\n$"))
        << program.Stderr();
}

TEST(SeatlessCompositor, WithoutAnX11DisplayTheProgramSaysThereIsNoSeatAndEndsWithStatusOne) {
    const Weston compositor;
    ExpectRefusal(compositor.Environment(), "wayland-1\" offers no seat", Milliseconds(5000));
}

struct BrokenCompositorCase {
    const char* name;
    FakeDisplayServer::Answer answer;
    const char* words;
    const char* library;
};

void PrintTo(const BrokenCompositorCase& row, std::ostream* out) { *out << row.name; }

class BrokenCompositor : public ::testing::TestWithParam<BrokenCompositorCase> {};

// SDL itself would die of a signal inside its start-up on each of these.
TEST_P(BrokenCompositor, WithoutAnX11DisplayTheProgramSaysWhatIsWrongAndEndsWithStatusOne) {
    const FakeCompositor compositor(GetParam().answer);
    ExpectRefusal(compositor.Environment(), GetParam().words, Milliseconds(15000), GetParam().library);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BrokenCompositor,
    ::testing::Values(BrokenCompositorCase{"HangsUp", FakeDisplayServer::Answer::HangUp, "wayland-9\" hung up \\(",
                                           ""},
                      BrokenCompositorCase{"AnswersGarbage", FakeDisplayServer::Answer::Garbage,
                                           "wayland-9\" answered with what is not the Wayland protocol",
                                           "interface 'wl_display' has no event 7\n"},
                      BrokenCompositorCase{"NeverAnswers", FakeDisplayServer::Answer::Silence,
                                           "wayland-9\" did not answer within 10 s", ""}),
    [](const ::testing::TestParamInfo<BrokenCompositorCase>& row) { return std::string(row.param.name); });

TEST(BrokenCompositor, WithAnX11DisplayAsWellTheWindowOpensThere) {
    const FakeCompositor compositor(FakeDisplayServer::Answer::HangUp);
    const XServer server;
    Program program(KORVELIN_BINARY, &server, compositor.Environment());
    EXPECT_NE(program.WaitForWindow(Milliseconds(10000)), None) << "no window on X11; stderr:\n" << program.Stderr();
}

// sway with no input device has a seat, but one without a pointer: a pointer may still come, or a finger.
TEST(PointerlessCompositor, TheWindowOpensAndRuns) {
    const SwayServer sway(1, SwayPointer::Absent);
    Program program(KORVELIN_BINARY, sway.DisplayEnvironment(), {});
    const bool shown = WaitUntil(Milliseconds(10000), [&] { return sway.FindWindow(program.Pid()).has_value(); });
    EXPECT_TRUE(shown) << "no window in sway's tree; stderr:\n" << program.Stderr();
    EXPECT_FALSE(program.WaitForExit(Milliseconds(500)).has_value()) << program.Stderr();
}

// Where the caption changes while the ring rests, rows `top` to `bottom` of the screen, and the screen then.
struct CaptionBand {
    bool resting = false;
    int top = 0;
    int bottom = -1;
    Image after;
};

// Two looks a readout apart, until the ring rests: then only a band of the height of a line of text changes, the
// caption's figures.
CaptionBand WaitForTheCaptionAlone(const XServer& server) {
    CaptionBand band;
    band.after = Screenshot(server.Connection(), server.Root());
    band.resting = WaitUntil(
        Milliseconds(20000),
        [&] {
            const Image before = band.after;
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            band.after = Screenshot(server.Connection(), server.Root());
            band.top = band.after.height;
            band.bottom = -1;
            for (int y = 0; y < band.after.height; ++y) {
                for (int x = 0; x < band.after.width; ++x) {
                    const Rgb a = before.At(x, y);
                    const Rgb b = band.after.At(x, y);
                    if (a.r != b.r || a.g != b.g || a.b != b.b) {
                        band.top = std::min(band.top, y);
                        band.bottom = std::max(band.bottom, y);
                    }
                }
            }
            return band.bottom >= band.top && band.bottom - band.top < 40;
        },
        Milliseconds(0));
    return band;
}

// Under weston libdecor draws the title bar in surfaces of the window's own, beside the picture, which does not
// change at rest: the caption changes there every second all the same, in the band above the white client area.
TEST(ClientSideTitleBar, ShowsEachNewCaptionWhileTheRingRests) {
    const XServer server;
    const Weston weston(&server);
    Program program(KORVELIN_BINARY, weston.Environment(), {});
    const CaptionBand band = WaitForTheCaptionAlone(server);
    SavePng(band.after, std::string(E2E_ARTIFACT_DIR) + "/title_bar.png");
    ASSERT_FALSE(program.WaitForExit(Milliseconds(0)).has_value()) << program.Stderr();
    ASSERT_TRUE(band.resting) << "no look showed the caption alone changing: rows " << band.top << " to "
                              << band.bottom;
    // Just below the band, the window's white client area.
    bool whiteBelow = false;
    for (int x = 0; x < band.after.width && !whiteBelow; ++x) {
        whiteBelow = IsWhite(band.after.At(x, band.bottom + 12));
    }
    EXPECT_TRUE(whiteBelow) << "no white client area under the changed band, rows " << band.top << " to "
                            << band.bottom;
}

// The names of a process's threads but its first, one a line.
std::string OtherThreadsOf(pid_t pid) {
    std::string names;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code gone;
    for (const auto& task : std::filesystem::directory_iterator(tasks, gone)) {
        if (task.path().filename() != std::to_string(pid)) {
            std::string name;
            std::getline(std::ifstream(task.path() / "comm"), name);
            names += name + "\n";
        }
    }
    return names;
}

// The title bar weston leaves to the client costs no toolkit: libdecor draws it with its cairo plugin, not with
// GTK (whose plugin starts GLib's main context, dconf and a pool). The plugin lays out the caption with pango,
// whose font loader keeps a thread of its own from pango 1.52 on (Debian 13); no other thread runs, and the
// process stays under 32 MiB.
TEST(ClientSideTitleBar, CostsNoToolkitThreadsAndUnderThirtyTwoMebibytes) {
    const XServer server;
    const Weston weston(&server);
    Program program(KORVELIN_BINARY, weston.Environment(), {});
    ASSERT_TRUE(WaitForTheCaptionAlone(server).resting) << "the caption did not show; stderr:\n" << program.Stderr();
    const pid_t pid = program.Pid();
    const std::string others = OtherThreadsOf(pid);
    EXPECT_TRUE(others.empty() || others == "[pango] fontcon\n") << "threads beside the program's own:\n" << others;
    const long resident = ResidentKiB(pid).value_or(0);
    EXPECT_GT(resident, 0);
    EXPECT_LT(resident, 32 * 1024) << "KiB resident";
}

// The compositor gone under the running program: words and status 1, not the status 0 of a close.
TEST(CrashingCompositor, TheProgramSaysItLostTheConnectionAndEndsWithStatusOne) {
    SwayServer sway;
    Program program(KORVELIN_BINARY, sway.DisplayEnvironment(), {});
    ASSERT_TRUE(WaitUntil(Milliseconds(10000), [&] { return sway.FindWindow(program.Pid()).has_value(); }))
        << "no window in sway's tree; stderr:\n"
        << program.Stderr();
    sway.Crash();
    const std::optional<ExitStatus> status = program.WaitForExit(Milliseconds(5000));
    ASSERT_TRUE(status.has_value()) << "korvelin still runs with its compositor gone";
    EXPECT_TRUE(status->ExitedWith(1)) << status->Describe() << "; stderr:\n" << program.Stderr();
    EXPECT_TRUE(
        Matches(program.Stderr(),
                "^korvelin: Lost the connection to the Wayland display \".*\" \\(.*\\); the window is gone\n$"))
        << program.Stderr();
}

TEST(SeatlessCompositor, WithAnX11DisplayAsWellTheWindowOpensThere) {
    const Weston compositor;
    const XServer server;
    Program program(KORVELIN_BINARY, &server, compositor.Environment());
    EXPECT_NE(program.WaitForWindow(Milliseconds(10000)), None) << "no window on X11; stderr:\n" << program.Stderr();
    EXPECT_FALSE(program.WaitForExit(Milliseconds(0)).has_value()) << program.Stderr();
}

TEST(SeatlessCompositor, AskedForWaylandFirstTheProgramStillFallsBackToX11) {
    const Weston compositor;
    const XServer server;
    std::vector<std::string> environment = compositor.Environment();
    environment.emplace_back("SDL_VIDEODRIVER=wayland,x11");
    Program program(KORVELIN_BINARY, &server, environment);
    EXPECT_NE(program.WaitForWindow(Milliseconds(10000)), None) << "no window on X11; stderr:\n" << program.Stderr();
}

}  // namespace
}  // namespace korvelin::e2e
