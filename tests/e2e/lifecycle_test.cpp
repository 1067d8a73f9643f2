// End-to-end checks of how the program ends, outlives a minimise and a resize, and dies with its X server; built for
// the Windows program under wine too, with the cases that apply there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bead_finder.hpp"
#include "child_process.hpp"
#include "korvelin_run.hpp"
#include "ring_at_rest.hpp"
#include "ring_fixture.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

bool ExitedWithZeroAtOnce(KorvelinRun& run, std::string& why) {
    const std::optional<ExitStatus> status = run.Process().WaitForExit(1000ms);
    if (!status) {
        why = "still running a second later";
        return false;
    }
    why = status->Describe() + "; stderr:\n" + run.Process().Stderr();
    return status->ExitedWith(0);
}

// Holds bead 3 carried 60 pixels up, and waits until the carried bead shows there.
void HoldBeadThreeUp(KorvelinRun& run) {
    run.PressAndCarry(KorvelinRun::MiddleOfRestingBead(3), PixelPoint{0, -60});
    Image shot;
    const PixelPoint carried = Plus(RestBox(3), PixelPoint{0, -60});
    EXPECT_TRUE(run.WaitForShot(shot, 2000ms, [&](const Image& s) { return BeadVisibleIn(s, carried); }))
        << "bead 3 did not come to the pointer";
}

#ifndef KORVELIN_WINE_CASES
// Not under wine: a SIGTERM meets wine's handling of it, not the program's, and wine ignores WM_DELETE_WINDOW with
// no window manager (a close through openbox is below).

// --- Asked to end ---------------------------------------------------------------------------------------------

struct Ending {
    const char* name;
    std::function<void(KorvelinRun&)> end;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

void CloseNow(KorvelinRun& run) { ClosePolitely(run.Connection(), run.WindowId()); }
void TerminateNow(KorvelinRun& run) { kill(run.Process().Pid(), SIGTERM); }
void InterruptNow(KorvelinRun& run) { kill(run.Process().Pid(), SIGINT); }
void HangUpNow(KorvelinRun& run) { kill(run.Process().Pid(), SIGHUP); }

// Waits for a readout, then for the next: the ending that follows goes out the moment the new rate
// shows, while the program may still be in its tick. False, with the failure recorded, when none comes.
bool JustAfterATick(KorvelinRun& run) {
    if (!run.WaitForReadout(3000ms)) {
        ADD_FAILURE() << "no readout; caption " << run.Caption();
        return false;
    }
    if (!run.WaitForCaptionChange(run.Caption(), 2500ms)) {
        ADD_FAILURE() << "no tick; caption " << run.Caption();
        return false;
    }
    return true;
}

// A close and a termination request alike end the program at once with status 0, however busy it is: with the
// ring at rest, a bead held (the sweep at work), a bead carried out of the window, or the caption just renewed;
// an interrupt (Ctrl-C) and a hang-up (the terminal closed) end it as a termination request does.
// A close at rest is window_test's.
const Ending Endings[] = {
    {"CloseWhileABeadIsHeld",
     [](KorvelinRun& run) {
         HoldBeadThreeUp(run);
         CloseNow(run);
     }},
    {"CloseWhileABeadIsHeldOutsideTheWindow",
     [](KorvelinRun& run) {
         run.PressAndCarry(KorvelinRun::MiddleOfRestingBead(3), PixelPoint{0, -300});
         Image shot;
         EXPECT_TRUE(run.WaitForShot(shot, 2000ms, [](const Image& s) { return !BeadVisibleIn(s, RestBox(3)); }))
             << "bead 3 did not leave for the pointer above the window";
         CloseNow(run);
     }},
    {"CloseRightAfterATick",
     [](KorvelinRun& run) {
         if (JustAfterATick(run)) {
             CloseNow(run);
         }
     }},
    {"SigtermAtRest", TerminateNow},
    {"SigtermWhileABeadIsHeld",
     [](KorvelinRun& run) {
         HoldBeadThreeUp(run);
         TerminateNow(run);
     }},
    {"SigtermRightAfterATick",
     [](KorvelinRun& run) {
         if (JustAfterATick(run)) {
             TerminateNow(run);
         }
     }},
    {"SigintAtRest", InterruptNow},
    {"SighupAtRest", HangUpNow},
    {"SighupWhileABeadIsHeld",
     [](KorvelinRun& run) {
         HoldBeadThreeUp(run);
         HangUpNow(run);
     }},
};

class AskedToEnd : public RingAtRest, public ::testing::WithParamInterface<Ending> {};

TEST_P(AskedToEnd, EndsAtOnceWithStatusZero) {
    GetParam().end(*run_);
    ASSERT_FALSE(HasFatalFailure());
    std::string why;
    EXPECT_TRUE(ExitedWithZeroAtOnce(*run_, why)) << why;
    EXPECT_EQ(run_->Process().Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Ways, AskedToEnd, ::testing::ValuesIn(Endings),
                         [](const ::testing::TestParamInfo<Ending>& row) { return std::string(row.param.name); });
#endif  // KORVELIN_WINE_CASES

// --- The X server goes away -----------------------------------------------------------------------------------

struct Loss {
    const char* name;
    bool holding;
};

void PrintTo(const Loss& loss, std::ostream* out) { *out << loss.name; }

constexpr Loss Losses[] = {{"AtRest", false}, {"WhileABeadIsHeld", true}};

class DisplayLost : public RingAtRest, public ::testing::WithParamInterface<Loss> {};

TEST_P(DisplayLost, EndsWithinASecondSayingSoAndNonZero) {
    XServer& server = server_;
    KorvelinRun& run = *run_;
    // The run loop is well under way once the first rate shows.
    ASSERT_TRUE(run.WaitForReadout(3000ms)) << run.Caption();
    if (GetParam().holding) {
        HoldBeadThreeUp(run);
    }
    const std::string name = server.DisplayName();
    server.Shutdown();

    const std::optional<ExitStatus> status = run.Process().WaitForExit(1000ms);
    ASSERT_TRUE(status.has_value()) << "still running a second after the X server went away";
    const std::string said = run.Process().Stderr();
    // Ended by exit(), so neither killed by a signal nor leaving a core; and not as a success.
    EXPECT_TRUE(status->exited) << status->Describe() << "; stderr:\n" << said;
    EXPECT_NE(status->code, 0) << "stderr:\n" << said;
#ifdef KORVELIN_WINE_CASES
    // Under wine the words are Xlib's, the program cannot say its own: wine sets no handler for the loss of its X
    // connection, and Xlib's ends the process inside whichever of wine's calls meets the loss first. A Windows
    // program can set no handler of Xlib's, nor watch the server itself (wine 8 has no AF_UNIX sockets).
    EXPECT_TRUE(Matches(said, "X connection to .* broken")) << "stderr:\n" << said;
#else
    EXPECT_TRUE(Matches(said, "^korvelin: .*lost.*display")) << "stderr:\n" << said;
#endif
    EXPECT_NE(said.find(name), std::string::npos) << "the message names not the display " << name << ":\n" << said;
}

INSTANTIATE_TEST_SUITE_P(When, DisplayLost, ::testing::ValuesIn(Losses),
                         [](const ::testing::TestParamInfo<Loss>& row) { return std::string(row.param.name); });

#ifndef KORVELIN_WINE_CASES
// Not under wine, whose words at the loss are Xlib's (above).

// With stderr a pipe whose reader is gone (a launcher whose log reader died), the words cannot be read, but the
// program still ends with its error's status, not by SIGPIPE.
TEST(DisplayLostWithStderrBroken, EndsWithStatusOneNotByASignal) {
    XServer server;
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    close(pipeEnds[0]);
    const pid_t pid = Spawn({KORVELIN_BINARY}, ChildEnvironment({"DISPLAY=" + server.DisplayName()}, {}), -1,
                            pipeEnds[1]);
    close(pipeEnds[1]);
    const bool shown = WaitUntil(5000ms, [&] { return ViewableWindowOf(server.Connection(), pid) != None; });
    server.Shutdown();
    int status = 0;
    const bool ended = WaitUntil(3000ms, [&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(shown) << "no window";
    ASSERT_TRUE(ended) << "still running after the X server went away";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
}

#endif  // KORVELIN_WINE_CASES

// --- Under a window manager -----------------------------------------------------------------------------------

// The window focused and the ring at rest under openbox.
class UnderWindowManager : public RingUnderWindowManager {
protected:
    // Carries bead 3 up 120 pixels, waits for the ring to settle round it, and lets go.
    void CarryAndRelease(KorvelinRun& run) {
        run.PressAndCarry(KorvelinRun::MiddleOfRestingBead(3), PixelPoint{0, -120});
        Image shot;
        EXPECT_TRUE(run.WaitForShot(shot, 2000ms, [](const Image& s) { return !AllBeadsAtRest(s); }));
        EXPECT_TRUE(run.WaitForStill(shot)) << "the ring did not settle round the held bead";
        run.Release(Button1);
    }
};

TEST_F(UnderWindowManager, ClosedThroughTheWindowManagerItEndsAtOnceWithStatusZero) {
    // wmctrl asks openbox to close the window, which openbox passes on as its close button would.
    ASSERT_EQ(CloseThroughWindowManager(server_, run_->WindowId()), "");
    std::string why;
    EXPECT_TRUE(ExitedWithZeroAtOnce(*run_, why)) << why;
}

#ifndef KORVELIN_WINE_CASES
// Not under wine: minimising and resizing are checked on the X11 build alone.
TEST_F(UnderWindowManager, MinimisedAndRestoredItShowsTheRingWhereTheSweepsTookItMeanwhile) {
    // What the ring comes to after the carry, in a run that stays on the screen.
    CarryAndRelease(*run_);
    Image reference;
    ASSERT_TRUE(run_->WaitForStill(reference));
    SavePng(reference, E2E_ARTIFACT_DIR "/minimise_reference.png");
    ClosePolitely(run_->Connection(), run_->WindowId());
    ASSERT_TRUE(run_->Process().WaitForExit(2000ms).has_value());

    // The same carry in a fresh run, minimised the moment the bead is let go.
    StartRing();
    ASSERT_FALSE(HasFatalFailure());
    Image shot;
    const Rect placed = ClientGeometry(run_->Connection(), run_->WindowId());
    CarryAndRelease(*run_);
    XIconifyWindow(run_->Connection(), run_->WindowId(), DefaultScreen(run_->Connection()));
    XSync(run_->Connection(), False);
    ASSERT_TRUE(WaitUntil(3000ms, [&] { return !ShowsOnScreen(run_->Connection(), run_->WindowId()); }))
        << "the window did not go from the screen";
    // Minimised, the run loop goes on: the rate keeps coming, and a second of sweeps with it.
    EXPECT_TRUE(run_->WaitForCatchUp()) << "the caption was not renewed twice minimised";

    XMapWindow(run_->Connection(), run_->WindowId());
    XSync(run_->Connection(), False);
    // The window manager may slide the window back into place; only there does it show whole.
    ASSERT_TRUE(WaitUntil(3000ms, [&] {
        if (!ShowsOnScreen(run_->Connection(), run_->WindowId())) {
            return false;
        }
        const Rect client = ClientGeometry(run_->Connection(), run_->WindowId());
        return client.x == placed.x && client.y == placed.y && client.width == placed.width &&
               client.height == placed.height;
    })) << "the window did not come back to its place";
    int differing = 0;
    const bool same = run_->WaitForShot(shot, 2000ms, [&](const Image& s) {
        return s.width == reference.width && s.height == reference.height &&
               SameInCommonPart(s, reference, &differing);
    });
    SavePng(shot, E2E_ARTIFACT_DIR "/minimise_restored.png");
    EXPECT_TRUE(same) << differing << " pixels differ from the run that was never minimised";
    EXPECT_FALSE(AllBeadsAtRest(shot)) << "the ring shows at its first rest, as if the carry had not happened";
}

struct Size {
    int width;
    int height;
};

TEST_F(UnderWindowManager, ResizedBiggerAndSmallerNoBeadMoves) {
    // Smaller cuts through the ring (it spans about x 276-476, y 195-320); bigger shows white all round it.
    const Size sizes[] = {{1000, 700}, {400, 280}, {ClientWidth + 1, ClientHeight - 1}, {ClientWidth, ClientHeight}};
    for (const Size size : sizes) {
        const std::string label = std::to_string(size.width) + "x" + std::to_string(size.height);
        XResizeWindow(run_->Connection(), run_->WindowId(), static_cast<unsigned int>(size.width),
                      static_cast<unsigned int>(size.height));
        XSync(run_->Connection(), False);
        ASSERT_TRUE(WaitUntil(3000ms,
                              [&] {
                                  const Rect client = ClientGeometry(run_->Connection(), run_->WindowId());
                                  return client.width == size.width && client.height == size.height;
                              }))
            << "the window did not take the size " << label;
        int differing = 0;
        Image shot;
        const bool same = run_->WaitForShot(shot, 2000ms, [&](const Image& s) {
            return s.width == size.width && s.height == size.height && SameInCommonPart(s, rest_, &differing);
        });
        SavePng(shot, std::string(E2E_ARTIFACT_DIR) + "/resized_" + label + ".png");
        EXPECT_TRUE(same) << label << ": " << differing << " pixels differ from before the resize";
        int coloured = 0;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                coloured += (x >= rest_.width || y >= rest_.height) && !IsWhite(shot.At(x, y)) ? 1 : 0;
            }
        }
        EXPECT_EQ(coloured, 0) << label << ": pixels beyond the old size are not white";
    }
}
#endif  // KORVELIN_WINE_CASES

}  // namespace
}  // namespace korvelin::e2e
