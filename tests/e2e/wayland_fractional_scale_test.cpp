// The window under sway at output scales of 1.25, 1.5, 1.75 and 2: its picture at the output's own pixels is X11's at
// the same scale, a drag in output pixels moves a bead as the one rule says, and a scale changed under the running
// program redraws it at the new one. The compositor must offer the fractional-scale protocol (sway 1.8 and later).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bead_finder.hpp"
#include "child_process.hpp"
#include "korvelin_run.hpp"
#include "ring_at_rest.hpp"
#include "sway_session.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

struct ScaleRow {
    const char* name;
    double scale;
};

void PrintTo(const ScaleRow& row, std::ostream* out) { *out << row.name; }

const ScaleRow Scales[] = {{"OneAndAQuarter", 1.25}, {"OneAndAHalf", 1.5}, {"OneAndThreeQuarters", 1.75}, {"Two", 2}};

std::string RowName(const ::testing::TestParamInfo<ScaleRow>& row) { return row.param.name; }

// Where the client area is put: a logical place whose output pixels are whole at every row's scale (multiples of 4),
// so that the box sway gives the window there has the buffer's own size. Elsewhere sway rounds the box's two edges
// apart, round(x s) and round((x + w) s), and may make it a pixel narrower or lower than the buffer, which it then
// shrinks into it: at the place sway centres the window in, (270, 257), 923 of 924 columns at 1.25 and 892 of 893
// rows at 1.75.
constexpr int ClientX = 200;
constexpr int ClientY = 220;

int Rounded(double value) { return static_cast<int>(std::lround(value)); }

// The X11 program's picture at the same scale (Xft.dpi 96 s), at rest; made once a scale for the whole executable.
const Image& X11PictureAt(double scale) {
    static std::map<double, Image> pictures;
    if (const auto known = pictures.find(scale); known != pictures.end()) {
        return known->second;
    }
    XServer server{2560, 2048};
    server.SetResources("Xft.dpi:\t" + std::to_string(Rounded(96 * scale)) + "\n");
    KorvelinRun run(std::vector<std::string>{KORVELIN_BINARY}, server);
    Image rest;
    if (!run.Ready() || !run.WaitForStill(rest, 5000ms)) {
        Fail("the X11 program showed no picture at rest at scale " + std::to_string(scale));
    }
    return pictures.emplace(scale, rest).first->second;
}

// The bead as the program draws it at `scale`: at a whole scale the picture's pixels in s x s blocks.
BeadPicture BeadAt(double scale) {
    if (scale != std::floor(scale)) {
        return DesignedBead(scale);
    }
    const BeadPicture small = LoadBeadPicture(KORVELIN_BEAD_PICTURE);
    const int s = static_cast<int>(scale);
    BeadPicture large{small.width * s, small.height * s, {}, {}};
    for (int y = 0; y < large.height; ++y) {
        for (int x = 0; x < large.width; ++x) {
            const auto at = static_cast<std::size_t>((y / s) * small.width + x / s);
            large.colour.push_back(small.colour[at]);
            large.opaque.push_back(small.opaque[at]);
        }
    }
    return large;
}

// The program under a sway of its own at the row's scale, its client area put at (ClientX, ClientY).
class OnSwayAtScale : public ::testing::Test {
protected:
    void Start(double scale) {
        sway_.emplace(scale);
        if (!sway_->Offers("wp_fractional_scale_manager_v1")) {
            GTEST_SKIP()
                << "this sway offers no wp_fractional_scale_manager_v1 (sway 1.8 and later do): without it SDL "
                   "reads a fractional scale from the output's logical size, and hears of no change of it";
        }
        program_.emplace(KORVELIN_BINARY, sway_->DisplayEnvironment(), std::vector<std::string>{});
        ASSERT_TRUE(WaitUntil(10000ms, [&] { return sway_->FindWindow(program_->Pid()).has_value(); }))
            << "no window; stderr:\n"
            << program_->Stderr();
        ASSERT_TRUE(sway_->MoveClientTo(program_->Pid(), ClientX, ClientY)) << "the window would not move";
    }

    // The client area as the output shows it, in the output's pixels: the box sway gives it, cut from the whole
    // output, which grim takes pixel for pixel since the output's logical size is whole.
    Image Picture() const {
        const double s = sway_->Scale();
        const Image output = sway_->Shot(Rect{0, 0, ScreenWidth, ScreenHeight});
        const Rect client = sway_->FindWindow(program_->Pid()).value_or(SwayWindow{}).client;
        const int left = Rounded(client.x * s);
        const int top = Rounded(client.y * s);
        Image box{Rounded((client.x + client.width) * s) - left, Rounded((client.y + client.height) * s) - top, {}};
        for (int y = top; y < top + box.height; ++y) {
            for (int x = left; x < left + box.width; ++x) {
                const Rgb p = output.At(x, y);
                box.rgb.insert(box.rgb.end(), {p.r, p.g, p.b});
            }
        }
        return box;
    }

    // Waits for the output to show X11's picture at `scale`, and checks that it does, pixel for pixel; `moment`
    // names the pictures kept for a person to look at.
    void ExpectX11sPicture(double scale, const std::string& moment) const {
        const Image& x11 = X11PictureAt(scale);
        Image seen;
        const bool same = WaitUntil(
            5000ms,
            [&] {
                seen = Picture();
                return seen.width == x11.width && seen.height == x11.height && SameInCommonPart(seen, x11);
            },
            50ms);
        SavePng(seen, std::string(E2E_ARTIFACT_DIR) + "/wayland_scale_" + moment + ".png");
        SavePng(x11, std::string(E2E_ARTIFACT_DIR) + "/wayland_scale_" + moment + "_x11.png");
        ASSERT_EQ(seen.width, x11.width) << "columns of the client area on the output";
        ASSERT_EQ(seen.height, x11.height) << "rows of the client area on the output";
        int differing = 0;
        SameInCommonPart(seen, x11, &differing);
        EXPECT_TRUE(same) << differing << " pixels differ from X11's picture at scale " << scale;
    }

    std::optional<SwayServer> sway_;
    std::optional<Program> program_;
};

class AtOutputScale : public OnSwayAtScale, public ::testing::WithParamInterface<ScaleRow> {
protected:
    void SetUp() override { Start(GetParam().scale); }
};

TEST_P(AtOutputScale, ThePictureAtTheOutputsPixelsIsX11sAtTheSameScale) {
    EXPECT_EQ(X11PictureAt(GetParam().scale).width, Rounded(ClientWidth * GetParam().scale));
    EXPECT_EQ(X11PictureAt(GetParam().scale).height, Rounded(ClientHeight * GetParam().scale));
    ExpectX11sPicture(GetParam().scale, GetParam().name);
}

// SDL reports the pointer in whole logical pixels, s output pixels each, and the window counts one as 15 twips: a
// drag of k output pixels, k / s of them, carries the bead 15 k / s twips, as X11 carries it at the same scale.
TEST_P(AtOutputScale, ADragOfKOutputPixelsMovesTheBeadFifteenKOverSTwips) {
    const double s = GetParam().scale;
    constexpr int Bead = 3;
    const int k = Rounded(60 * s);
    const RestPlace& rest = RestPlaces()[Bead];
    const BeadPicture bead = BeadAt(s);
    const auto boxAt = [&](float top) { return PixelPoint{ScreenPixelsOf(rest.left, s), ScreenPixelsOf(top, s)}; };
    Image shot;
    ASSERT_TRUE(WaitUntil(5000ms,
                          [&] {
                              shot = Picture();
                              return FindBeadNear(FindBeads(shot, bead), boxAt(rest.top), 0).has_value();
                          }))
        << "bead " << Bead << " never came to rest at " << Describe(boxAt(rest.top)) << "; found "
        << Describe(FindBeads(shot, bead));
    // The middle of the bead, in the output's pixels.
    const int x = Rounded(ClientX * s) + boxAt(rest.top).x + bead.width / 2;
    const int y = Rounded(ClientY * s) + boxAt(rest.top).y + bead.height / 2;
    sway_->Pointer().MoveTo(x, y);
    sway_->Pointer().Press(1);
    sway_->Pointer().MoveTo(x, y - k);
    const PixelPoint expected = boxAt(rest.top - static_cast<float>(15.0 * k / s));
    const bool there = WaitUntil(3000ms, [&] {
        shot = Picture();
        return FindBeadNear(FindBeads(shot, bead), expected, 0).has_value();
    });
    sway_->Pointer().Release(1);
    SavePng(shot, std::string(E2E_ARTIFACT_DIR) + "/wayland_scale_" + GetParam().name + "_carried.png");
    EXPECT_TRUE(there) << "a drag of " << k << " output pixels up left bead " << Bead << " elsewhere than "
                       << Describe(expected) << "; found " << Describe(FindBeads(shot, bead));
}

INSTANTIATE_TEST_SUITE_P(Scales, AtOutputScale, ::testing::ValuesIn(Scales), RowName);

struct ScaleChange {
    const char* name;
    double from;
    double to;
};

void PrintTo(const ScaleChange& row, std::ostream* out) { *out << row.name; }

class ScaleChangedUnderTheProgram : public OnSwayAtScale, public ::testing::WithParamInterface<ScaleChange> {
protected:
    void SetUp() override { Start(GetParam().from); }
};

// The output's scale set anew while the program runs (as when the window goes to another output): the
// compositor tells the window its new preferred scale, and the picture comes again at that many pixels.
TEST_P(ScaleChangedUnderTheProgram, ThePictureComesAgainAtTheNewScale) {
    ExpectX11sPicture(GetParam().from, std::string(GetParam().name) + "_before");
    sway_->SetScale(GetParam().to);
    ASSERT_TRUE(sway_->MoveClientTo(program_->Pid(), ClientX, ClientY)) << "the window would not move";
    ExpectX11sPicture(GetParam().to, std::string(GetParam().name) + "_after");
}

INSTANTIATE_TEST_SUITE_P(Changes, ScaleChangedUnderTheProgram,
                         ::testing::Values(ScaleChange{"OneAndAQuarterToOneAndThreeQuarters", 1.25, 1.75},
                                           ScaleChange{"OneAndThreeQuartersToOneAndAHalf", 1.75, 1.5},
                                           ScaleChange{"OneAndAHalfToTwo", 1.5, 2},
                                           ScaleChange{"TwoToOneAndAQuarter", 2, 1.25}),
                         [](const ::testing::TestParamInfo<ScaleChange>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace korvelin::e2e
