// A server that stalls mid-drag, stopped or grabbed by another client, holds the picture up by the stall alone:
// right after each the held bead shows where the pointer went. A program held up takes a drag's start as ever.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "bead_finder.hpp"
#include "korvelin_run.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

// How long the server stalls each time: a screen locker's or a slow compositor's grab, a stopped server.
constexpr auto StallFor = 2s;

struct Stall {
    const char* name;
    std::function<void(const XServer&)> hold;
};

void PrintTo(const Stall& stall, std::ostream* out) { *out << stall.name; }

const Stall Stalls[] = {
    {"ServerStopped",
     [](const XServer& server) {
         kill(server.ServerPid(), SIGSTOP);
         std::this_thread::sleep_for(StallFor);
         kill(server.ServerPid(), SIGCONT);
     }},
    {"ServerGrabbedByAnotherClient",
     [](const XServer& server) {
         Display* other = XOpenDisplay(server.DisplayName().c_str());
         ASSERT_NE(other, nullptr);
         XGrabServer(other);
         XSync(other, False);
         std::this_thread::sleep_for(StallFor);
         XUngrabServer(other);
         XCloseDisplay(other);
     }},
};

// The program's window shown, focused, and its ring at rest in `shot`.
void StartAtRest(KorvelinRun& run, Image& shot) {
    ASSERT_TRUE(run.Ready()) << "no window; stderr:\n" << run.Process().Stderr();
    ASSERT_TRUE(run.Focus());
    ASSERT_TRUE(run.WaitForRest(shot)) << "the ring did not come to rest";
}

class StalledServer : public ::testing::TestWithParam<Stall> {};

TEST_P(StalledServer, ThePictureFollowsTheHeldBeadRightAfterEachOfTenStalls) {
    const XServer server;
    KorvelinRun run(KORVELIN_BINARY, server);
    Image shot;
    StartAtRest(run, shot);
    ASSERT_FALSE(HasFatalFailure());

    const PixelPoint press = KorvelinRun::MiddleOfRestingBead(3);
    run.PressAndCarry(press, PixelPoint{0, -60});
    ASSERT_TRUE(run.WaitForShot(shot, 2000ms, [](const Image& s) {
        return BeadVisibleIn(s, Plus(RestBox(3), {0, -60}));
    })) << "bead 3 did not come to the pointer";
    for (int stall = 1; stall <= 10; ++stall) {
        GetParam().hold(server);
        // Further up by 4 pixels each time, away from the ring, whose beads only trail behind: every place is free,
        // and the bead follows the pointer to the pixel.
        const PixelPoint by{0, -60 - 4 * stall};
        run.PointAt(Plus(press, by));
        // A second is many refreshes: a picture that follows at all follows by then.
        EXPECT_TRUE(
            run.WaitForShot(shot, 1000ms, [&](const Image& s) { return BeadVisibleIn(s, Plus(RestBox(3), by)); }))
            << "after stall " << stall << " the picture did not show bead 3 where the pointer took it";
    }
    run.Release(1);
}

// A program held up (stopped, or busy) takes a press and the moves after it in one pump: the moves outside the
// window still carry the bead, as the pointer is captured from the press on.
TEST(HeldUpProgram, APressAndAMoveOutsideTheWindowTakenInOnePumpCarryTheBeadOutOfSight) {
    const XServer server;
    KorvelinRun run(KORVELIN_BINARY, server);
    Image shot;
    StartAtRest(run, shot);
    ASSERT_FALSE(HasFatalFailure());
    kill(run.Process().Pid(), SIGSTOP);
    run.PressAndCarry(KorvelinRun::MiddleOfRestingBead(3), PixelPoint{0, -300});
    XSync(run.Connection(), False);
    kill(run.Process().Pid(), SIGCONT);
    EXPECT_TRUE(run.WaitForShot(shot, 2000ms, [](const Image& s) { return !BeadVisibleIn(s, RestBox(3)); }))
        << "bead 3 did not leave for the pointer above the window";
    run.Release(1);
}

INSTANTIATE_TEST_SUITE_P(Stalls, StalledServer, ::testing::ValuesIn(Stalls),
                         [](const ::testing::TestParamInfo<Stall>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace korvelin::e2e
