// A compositor with no seat or no pointer: the program says so and ends, or uses the X11 display it also has.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "sway_session.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

// weston's headless backend offers no seat at all, the case that crashed SDL inside its start-up.
class SeatlessCompositor {
public:
    SeatlessCompositor() {
        char folder[] = "/tmp/korvelin-e2e-weston-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            Fail("mkdtemp failed");
        }
        runtime_ = folder;
        const char* path = std::getenv("PATH");
        weston_ = Spawn({"weston", "--backend=headless-backend.so", "--socket=wayland-1", "--idle-time=0"},
                        {Concat({"PATH=", path != nullptr ? path : "/usr/bin:/bin"}),
                         Concat({"XDG_RUNTIME_DIR=", runtime_})},
                        -1, -1);
        const bool up = WaitUntil(Milliseconds(10000), [this] { return std::filesystem::exists(Socket()); });
        if (!up) {
            StopChild(weston_);
            std::filesystem::remove_all(runtime_);
            Fail("weston did not come up");
        }
    }
    ~SeatlessCompositor() {
        StopChild(weston_);
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }
    SeatlessCompositor(const SeatlessCompositor&) = delete;
    SeatlessCompositor& operator=(const SeatlessCompositor&) = delete;

    std::string Socket() const { return runtime_ + "/wayland-1"; }
    std::vector<std::string> Environment() const {
        return {Concat({"XDG_RUNTIME_DIR=", runtime_}), "WAYLAND_DISPLAY=wayland-1"};
    }

private:
    std::string runtime_;
    pid_t weston_ = -1;
};

// The program alone on the compositor whose display `environment` names: it says there is no pointer and ends
// with status 1.
void ExpectNoPointerRefusal(const std::vector<std::string>& environment, const std::string& compositor) {
    Program program(KORVELIN_BINARY, environment, {});
    const std::optional<ExitStatus> status = program.WaitForExit(Milliseconds(5000));
    ASSERT_TRUE(status.has_value()) << "korvelin still runs on a compositor " << compositor;
    EXPECT_TRUE(status->ExitedWith(1)) << status->Describe();
    EXPECT_TRUE(Matches(program.Stderr(), "^korvelin: .*Wayland compositor offers no pointer.*\n$"))
        << program.Stderr();
}

TEST(SeatlessCompositor, WithoutAnX11DisplayTheProgramSaysThereIsNoPointerAndEndsWithStatusOne) {
    const SeatlessCompositor compositor;
    ExpectNoPointerRefusal(compositor.Environment(), "without a seat");
}

// sway with no input device has a seat, but one without a pointer: no crash there, but nothing to play with.
TEST(PointerlessCompositor, WithoutAnX11DisplayTheProgramSaysThereIsNoPointerAndEndsWithStatusOne) {
    const SwayServer sway(1, SwayPointer::Absent);
    ExpectNoPointerRefusal(sway.DisplayEnvironment(), "without a pointer");
}

TEST(SeatlessCompositor, WithAnX11DisplayAsWellTheWindowOpensThere) {
    const SeatlessCompositor compositor;
    const XServer server;
    Program program(KORVELIN_BINARY, &server, compositor.Environment());
    EXPECT_NE(program.WaitForWindow(Milliseconds(10000)), None) << "no window on X11; stderr:\n" << program.Stderr();
    EXPECT_FALSE(program.WaitForExit(Milliseconds(0)).has_value()) << program.Stderr();
}

TEST(SeatlessCompositor, AskedForWaylandFirstTheProgramStillFallsBackToX11) {
    const SeatlessCompositor compositor;
    const XServer server;
    std::vector<std::string> environment = compositor.Environment();
    environment.emplace_back("SDL_VIDEODRIVER=wayland,x11");
    Program program(KORVELIN_BINARY, &server, environment);
    EXPECT_NE(program.WaitForWindow(Milliseconds(10000)), None) << "no window on X11; stderr:\n" << program.Stderr();
}

}  // namespace
}  // namespace korvelin::e2e
