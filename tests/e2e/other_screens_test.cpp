// On a screen of 30 bits of colour, as 10-bit desktops have, and on a server that shares no memory with its clients
// (as one on another machine), the program shows the very picture of the usual screen, at rest and while a bead is
// carried: each takes the picture another way (widened to 10 bits a channel; SDL's window surface, sent whole).
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

#include "bead_finder.hpp"
#include "korvelin_run.hpp"
#include "program_under_test.hpp"
#include "ring_at_rest.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

// A screen that takes the window's picture another way than the usual one, and where the test's pictures go.
struct ScreenCase {
    const char* name;
    XServerOptions options;
    const char* atRestPng;
    const char* carriedPng;
};

const ScreenCase ScreenCases[] = {
    {"ThirtyBits", XServerOptions{ScreenWidth, ScreenHeight, 30, {}}, E2E_ARTIFACT_DIR "/thirty_bit_at_rest.png",
     E2E_ARTIFACT_DIR "/thirty_bit_carried.png"},
    {"NoSharedMemory", XServerOptions{ScreenWidth, ScreenHeight, 24, {"-extension", "MIT-SHM"}},
     E2E_ARTIFACT_DIR "/no_shared_memory_at_rest.png", E2E_ARTIFACT_DIR "/no_shared_memory_carried.png"},
};

// GoogleTest names a case by this, rather than by a dump of its bytes.
void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.name; }

class OtherScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(OtherScreen, ShowsTheRingAtRestAsTheUsualScreenDoesAndCarriesABead) {
    const ScreenCase& screen = GetParam();
    XServer other(screen.options);
    KorvelinRun run(ProgramUnderTest(), other);
    ASSERT_TRUE(run.Ready()) << "no window on the " << screen.name << " screen; stderr:\n" << run.Process().Stderr();
    Image shot;
    ASSERT_TRUE(run.WaitForRest(shot)) << "the ring did not come to rest; stderr:\n" << run.Process().Stderr();

    // The program built here, on the screen every other test uses.
    XServer usual;
    KorvelinRun reference(KORVELIN_BINARY, usual);
    Image expected;
    ASSERT_TRUE(reference.WaitForRest(expected)) << "the ring did not come to rest on the usual screen";
    SavePng(shot, screen.atRestPng);
    ASSERT_EQ(shot.width, expected.width);
    ASSERT_EQ(shot.height, expected.height);
    int differing = 0;
    EXPECT_TRUE(SameInCommonPart(shot, expected, &differing)) << differing << " pixels differ";

    // Only the changed part of the picture goes to the screen while a bead moves.
    const BeadPicture picture = LoadBeadPicture(KORVELIN_BEAD_PICTURE);
    ASSERT_TRUE(run.Focus()) << "korvelin did not catch up with the focus";
    const PixelPoint by{0, -120};
    run.PressAndCarry(KorvelinRun::MiddleOfRestingBead(3), by);
    const PixelPoint carried = Plus(RestBox(3), by);
    const bool followed = run.WaitForShot(shot, 2000ms, [&](const Image& s) {
        return FindBeadNear(FindBeads(s, picture), carried, 0).has_value();
    });
    SavePng(shot, screen.carriedPng);
    run.Release(Button1);
    EXPECT_TRUE(followed) << "bead 3 is not at " << Describe(carried) << "; " << Describe(FindBeads(shot, picture));
}

INSTANTIATE_TEST_SUITE_P(Screens, OtherScreen, ::testing::ValuesIn(ScreenCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& paramInfo) { return paramInfo.param.name; });

}  // namespace
}  // namespace korvelin::e2e
