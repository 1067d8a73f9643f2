// The cases that matter on every server, from one table: rest picture, caption, carries, close, scale. One
// executable per server kind, KORVELIN_SERVER_KIND naming it, so that ctest's labels choose the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <iterator>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bead_finder.hpp"
#include "caption.hpp"
#include "constants.hpp"
#include "desktop.hpp"
#include "korvelin_run.hpp"
#include "program_under_test.hpp"
#include "ring_fixture.hpp"
#include "ring_at_rest.hpp"
#include "scaled_picture.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

enum class Kind { X11, Wayland, Wine };

// The server kind whose rows this executable holds.
constexpr Kind RowsHere = Kind::KORVELIN_SERVER_KIND;

struct Server {
    const char* name;
    Kind kind;
    std::unique_ptr<Desktop> (*make)(int scale);
    int scale;
    // The unscaled desktop whose picture, of the program built here, a scaled row's picture is held against.
    std::unique_ptr<Desktop> (*plain)(int scale);
};

void PrintTo(const Server& server, std::ostream* out) { *out << server.name; }

std::string RowName(const ::testing::TestParamInfo<Server>& row) { return row.param.name; }

// The rows of a table for this executable's server kind.
template <std::size_t N>
std::vector<Server> RowsOf(const Server (&rows)[N]) {
    std::vector<Server> here;
    std::copy_if(std::begin(rows), std::end(rows), std::back_inserter(here),
                 [](const Server& row) { return row.kind == RowsHere; });
    return here;
}

std::string TestName() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// The program on the row's server with the ring at rest, in the shape of RingAtRest; positions in the cases are
// pixels at 96 dpi of the client area, whatever the server's scale.
class OnBothServers : public ::testing::TestWithParam<Server> {
protected:
    void SetUp() override {
        desktop_ = GetParam().make(GetParam().scale);
        ASSERT_TRUE(desktop_->Start(ProgramUnderTest())) << "korvelin showed no window; stderr:\n"
                                                         << desktop_->Process().Stderr();
        ExpectRingAtRest(*desktop_, picture_, rest_);
    }

    void TearDown() override {
        if (desktop_ != nullptr) {
            ReleaseEveryButton(*desktop_);
        }
    }

    // The beads in a screenshot, kept as a PNG named after the test for a person to look at.
    std::vector<PixelPoint> BeadsIn(const Image& shot, const std::string& moment) const {
        SavePng(shot, std::string(E2E_ARTIFACT_DIR) + "/both_" + TestName() + "_" + moment + ".png");
        return FindBeads(shot, picture_);
    }

    // Waits for a bead to stand in the box at `expected`, and answers the last screenshot, kept as `moment`.
    Image ExpectBeadComesTo(PixelPoint expected, const std::string& moment) const {
        Image shot;
        const bool there = desktop_->WaitForShot(shot, 3000ms, [&](const Image& s) {
            return FindBeadNear(FindBeads(s, picture_), expected, 0).has_value();
        });
        const std::vector<PixelPoint> beads = BeadsIn(shot, moment);
        EXPECT_TRUE(there) << "no bead at " << Describe(expected) << "; " << Describe(beads);
        return shot;
    }

    const BeadPicture picture_ = LoadBeadPicture(KORVELIN_BEAD_PICTURE);
    std::unique_ptr<Desktop> desktop_;
    Image rest_;
};

using AtScaleOne = OnBothServers;

TEST_P(AtScaleOne, TheRingComesToRestInAWhiteClientAreaOfTheDescribedSize) {
    const Rect client = desktop_->Client();
    // The size the window is described in, 11085 x 7650 twips, written out rather than taken from the
    // description the program itself is built from.
    EXPECT_EQ(client.width, 739);
    EXPECT_EQ(client.height, 510);
    const Image shot = desktop_->Shot();
    const std::vector<PixelPoint> beads = BeadsIn(shot, "rest");
    ASSERT_EQ(beads.size(), static_cast<std::size_t>(BeadCount)) << Describe(beads);
    for (int index = 0; index < BeadCount; ++index) {
        EXPECT_TRUE(FindBeadNear(beads, RestBox(index), 0)) << "bead " << index << " not at rest; " << Describe(beads);
    }
    for (const PixelPoint corner : {PixelPoint{0, 0}, PixelPoint{ClientWidth - 1, 0}, PixelPoint{0, ClientHeight - 1},
                                    PixelPoint{ClientWidth - 1, ClientHeight - 1}}) {
        EXPECT_TRUE(IsWhite(shot.At(corner.x, corner.y))) << "corner " << Describe(corner);
    }
}

TEST_P(AtScaleOne, TheCaptionShowsTheRateOnEveryTick) {
    ASSERT_TRUE(WaitUntil(3000ms, [&] { return ReadoutCount(desktop_->Caption()).has_value(); }))
        << "the caption reads \"" << desktop_->Caption() << "\"";
    const std::string first = desktop_->Caption();
    ASSERT_TRUE(WaitUntil(
        2500ms, [&] { return desktop_->Caption() != first; }, 5ms))
        << "the caption stayed \"" << first << "\"";
    const std::string second = desktop_->Caption();
    EXPECT_TRUE(ReadoutCount(second).has_value()) << second;
    // For the record: the rate at rest on this server, which the closing notes compare between servers.
    std::cout << GetParam().name << " caption at rest: " << second << "\n";
    RecordProperty("caption", second);
}

TEST_P(AtScaleOne, ACarriedBeadKeepsTheGrabPointUnderThePointer) {
    // Bead 7, grabbed off centre, carried right: a grab point not kept would show as a box in the wrong place.
    const PixelPoint press = Plus(RestBox(7), PixelPoint{24, 10});
    const PixelPoint by{150, 0};
    const PixelPoint expected = Plus(RestBox(7), by);
    desktop_->PressAndCarry(press, by);
    ExpectBeadComesTo(expected, "carried");
    desktop_->Release(1);
}

TEST_P(AtScaleOne, CarriedOntoAnotherBeadItStaysThenJumpsToAFreePlace) {
    const PixelPoint press = Plus(RestBox(3), PixelPoint{16, 16});
    const PixelPoint onto = Plus(RestBox(10), PixelPoint{16, 16});
    desktop_->PressAndCarry(press, PixelPoint{onto.x - press.x, onto.y - press.y});
    Image still;
    ASSERT_TRUE(RingStaysAtRest(*desktop_, still))
        << "a bead left its rest place, or korvelin did not catch up; " << Describe(BeadsIn(still, "moved"));
    // Below the ring nothing stands in the way: the bead jumps straight there, across the ring.
    const PixelPoint freePointer = Plus(onto, PixelPoint{0, 80});
    desktop_->PointAt(freePointer);
    const PixelPoint expected = Plus(RestBox(3), PixelPoint{freePointer.x - press.x, freePointer.y - press.y});
    const Image shot = ExpectBeadComesTo(expected, "jumped");
    EXPECT_FALSE(BeadVisibleAt(shot, RestPlaces()[3].left, RestPlaces()[3].top)) << "bead 3 is still at rest too";
    desktop_->Release(1);
}

TEST_P(AtScaleOne, ClosingTheWindowEndsTheProgramWithStatusZero) {
    desktop_->Close();
    const std::optional<ExitStatus> status = desktop_->Process().WaitForExit(3000ms);
    ASSERT_TRUE(status.has_value()) << "korvelin still runs after the close";
    EXPECT_TRUE(status->ExitedWith(0)) << status->Describe() << "; stderr:\n" << desktop_->Process().Stderr();
}

// X11 has none of these rows: window_test and drag_test check the same on X11 and more (every bead at rest and
// nothing else drawn, the caption from its start, the neighbours of a carried bead, a second blocked place). Nor
// has wine, which runs those two files too.
// WaylandLatePointer: a seat with no pointer when the program starts (a touch screen, a mouse plugged in later);
// the pointer comes with the case's first move.
const Server AtScaleOneRows[] = {
    {"Wayland", Kind::Wayland, MakeWaylandDesktop, 1, MakeWaylandDesktop},
    {"WaylandLatePointer", Kind::Wayland, MakeWaylandLatePointerDesktop, 1, MakeWaylandDesktop},
};
INSTANTIATE_TEST_SUITE_P(Servers, AtScaleOne, ::testing::ValuesIn(RowsOf(AtScaleOneRows)), RowName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AtScaleOne);

using AtScaleTwo = OnBothServers;

TEST_P(AtScaleTwo, ThePictureIsTheScaleOnePictureWithEveryPixelDoubled) {
    const Rect client = desktop_->Client();
    EXPECT_EQ(client.width, 739 * 2);
    EXPECT_EQ(client.height, 510 * 2);
    const Image shot = desktop_->Shot();
    SavePng(shot, std::string(E2E_ARTIFACT_DIR) + "/both_" + TestName() + "_rest.png");

    // The program built here on the row's unscaled server, at rest too.
    std::unique_ptr<Desktop> plain = GetParam().plain(1);
    ASSERT_TRUE(plain->Start({KORVELIN_BINARY})) << "korvelin showed no window; stderr:\n"
                                                 << plain->Process().Stderr();
    Image plainShot;
    ASSERT_TRUE(plain->WaitForRest(plainShot)) << "the ring did not come to rest at scale 1";

    ASSERT_EQ(shot.width, plainShot.width * 2);
    ASSERT_EQ(shot.height, plainShot.height * 2);
    int differing = 0;
    EXPECT_TRUE(SameInCommonPart(shot, Enlarged(plainShot, 2), &differing))
        << differing << " screen pixels differ from the scale-1 picture enlarged";
}

TEST_P(AtScaleTwo, ADragByTwiceKScreenPixelsMovesTheBeadByFifteenKTwips) {
    // 120 screen pixels up are 60 pixels at 96 dpi: 900 twips.
    const PixelPoint press = Plus(RestBox(3), PixelPoint{16, 16});
    const Rect client = desktop_->Client();
    desktop_->PointerTo(client.x + press.x * 2, client.y + press.y * 2);
    desktop_->Press(1);
    desktop_->PointerTo(client.x + press.x * 2, client.y + press.y * 2 - 120);
    const RestPlace& rest = RestPlaces()[3];
    const PixelPoint expected = BoxOfTwips(rest.left, rest.top - 900.0F);
    ExpectBeadComesTo(expected, "carried");
    desktop_->Release(1);
}

// The Windows program under wine takes its scale from LogPixels, not from the X server, and is held against the
// X11 build's picture.
const Server AtScaleTwoRows[] = {
    {"X11", Kind::X11, MakeX11Desktop, 2, MakeX11Desktop},
    {"X11GdkScale", Kind::X11, MakeX11GdkScaleDesktop, 2, MakeX11GdkScaleDesktop},
    {"Wayland", Kind::Wayland, MakeWaylandDesktop, 2, MakeWaylandDesktop},
    {"Wine", Kind::Wine, MakeWineDesktop, 2, MakeX11Desktop},
};
INSTANTIATE_TEST_SUITE_P(Servers, AtScaleTwo, ::testing::ValuesIn(RowsOf(AtScaleTwoRows)), RowName);

}  // namespace
}  // namespace korvelin::e2e
