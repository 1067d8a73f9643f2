// korvelin.exe under wine on a screen at 200% (192 dpi): a bead stays a third of an inch, every pixel of the 96 dpi
// picture doubled, nothing blurred; a drag moves beads by the same twips per inch.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "bead_finder.hpp"
#include "korvelin_run.hpp"
#include "program_under_test.hpp"
#include "ring_at_rest.hpp"
#include "scaled_picture.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

constexpr int Scale = 2;

// The program on a screen twice the usual size, Windows told it is at 192 dpi (wine_run.sh sets LogPixels), with
// the ring at rest.
class AtTwoHundredPercent : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run_.Ready()) << "korvelin showed no window; stderr:\n" << run_.program().Stderr();
        ASSERT_TRUE(WaitUntil(5000ms, [&] {
            rest_ = run_.Shot();
            return rest_.width == ClientWidth * Scale && AllBeadsAtRest(AtBaseScale(rest_, Scale));
        })) << "the ring did not come to rest";
    }

    void TearDown() override { run_.Release(Button1); }

    XServer server_{XServer::ScreenWidth * Scale, XServer::ScreenHeight* Scale};
    KorvelinRun run_{ProgramUnderTest(), server_, {"KORVELIN_WINE_DPI=" + std::to_string(96 * Scale)}, Scale};
    Image rest_;
};

TEST_F(AtTwoHundredPercent, TheWindowIsTwiceItsSizeAndItsPictureTheX11PictureWithEveryPixelDoubled) {
    const Rect client = ClientGeometry(server_.display(), run_.window());
    EXPECT_EQ(client.width, ClientWidth * Scale);
    EXPECT_EQ(client.height, ClientHeight * Scale);
    SavePng(rest_, E2E_ARTIFACT_DIR "/windows_scale_2_rest.png");

    XServer plain_server;
    KorvelinRun plain(KORVELIN_BINARY, plain_server);
    ASSERT_TRUE(plain.Ready()) << "the X11 build showed no window; stderr:\n" << plain.program().Stderr();
    Image expected;
    ASSERT_TRUE(plain.WaitForRest(expected)) << "the X11 build's ring did not come to rest";
    ASSERT_EQ(rest_.width, expected.width * Scale);
    ASSERT_EQ(rest_.height, expected.height * Scale);
    int differing = 0;
    EXPECT_TRUE(SameInCommonPart(rest_, Enlarged(expected, Scale), &differing))
        << differing << " screen pixels differ from the X11 build's picture enlarged";
}

TEST_F(AtTwoHundredPercent, ADragOfTwiceKScreenPixelsMovesTheBeadKPixelsOfThePicture) {
    run_.Focus();
    // 60 pixels of the picture up are 120 screen pixels: 900 twips.
    run_.PressAndCarry(Plus(RestBox(3), PixelPoint{16, 16}), PixelPoint{0, -60});
    const PixelPoint expected = Plus(RestBox(3), PixelPoint{0, -60});
    const BeadPicture picture = LoadBeadPicture(KORVELIN_BEAD_PICTURE);
    Image shot;
    const bool moved = run_.WaitForShot(shot, 3000ms, [&](const Image& s) {
        return FindBeadNear(FindBeads(s, picture), expected, 0).has_value();
    });
    SavePng(run_.Shot(), E2E_ARTIFACT_DIR "/windows_scale_2_carried.png");
    EXPECT_TRUE(moved) << "no bead at " << Describe(expected) << "; " << Describe(FindBeads(shot, picture));
}

}  // namespace
}  // namespace korvelin::e2e
