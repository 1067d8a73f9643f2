// On a screen of 30 bits of colour, as 10-bit desktops have, the program shows the very picture of a 24-bit screen,
// at rest and while a bead is carried.
#include <gtest/gtest.h>

#include <chrono>

#include "bead_finder.hpp"
#include "korvelin_run.hpp"
#include "program_under_test.hpp"
#include "ring_at_rest.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

TEST(ThirtyBitScreen, ShowsTheRingAtRestAsOnATwentyFourBitScreenAndCarriesABead) {
    XServer deep(XServerOptions{ScreenWidth, ScreenHeight, 30, {}});
    KorvelinRun run(ProgramUnderTest(), deep);
    ASSERT_TRUE(run.Ready()) << "no window on the 30-bit screen; stderr:\n" << run.program().Stderr();
    Image shot;
    ASSERT_TRUE(run.WaitForRest(shot)) << "the ring did not come to rest; stderr:\n" << run.program().Stderr();

    // The program built here, on the screen every other test uses.
    XServer usual;
    KorvelinRun reference(KORVELIN_BINARY, usual);
    Image expected;
    ASSERT_TRUE(reference.WaitForRest(expected)) << "the ring did not come to rest on the 24-bit screen";
    SavePng(shot, E2E_ARTIFACT_DIR "/thirty_bit_at_rest.png");
    ASSERT_EQ(shot.width, expected.width);
    ASSERT_EQ(shot.height, expected.height);
    int differing = 0;
    EXPECT_TRUE(SameInCommonPart(shot, expected, &differing)) << differing << " pixels differ";

    // Only the changed part of the picture goes to the screen while a bead moves.
    const BeadPicture picture = LoadBeadPicture(KORVELIN_BEAD_PICTURE);
    run.Focus();
    const PixelPoint by{0, -120};
    run.PressAndCarry(KorvelinRun::MiddleOfRestingBead(3), by);
    const PixelPoint carried = Plus(RestBox(3), by);
    const bool followed = run.WaitForShot(shot, 2000ms, [&](const Image& s) {
        return FindBeadNear(FindBeads(s, picture), carried, 0).has_value();
    });
    SavePng(shot, E2E_ARTIFACT_DIR "/thirty_bit_carried.png");
    run.Release(Button1);
    EXPECT_TRUE(followed) << "bead 3 is not at " << Describe(carried) << "; " << Describe(FindBeads(shot, picture));
}

}  // namespace
}  // namespace korvelin::e2e
