// The themed icons at every size are one design: each is a ball filling its square, each looks like the window
// icon when both are seen at 8 x 8, and the SVG, as librsvg draws it, matches the pictures of its sizes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "owned_surface.hpp"

namespace {

using Surface = korvelin::testing::OwnedSurface;

// A picture as colours premultiplied by alpha, all four channels 0..255, row-major.
struct Picture {
    int size = 0;
    std::vector<double> rgba;

    const double* At(int col, int row) const { return &rgba[4 * (static_cast<std::size_t>(row) * size + col)]; }
};

// The PNG or other picture at path, which must be square.
Picture Load(const std::string& path) {
    Picture picture;
    const Surface decoded(IMG_Load(path.c_str()));
    if (!decoded) {
        ADD_FAILURE() << path << ": " << IMG_GetError();
        return picture;
    }
    const Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w != rgba->h) {
        ADD_FAILURE() << path << " is not a square picture";
        return picture;
    }
    picture.size = rgba->w;
    for (int row = 0; row < rgba->h; ++row) {
        const auto* line = static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch;
        for (int col = 0; col < rgba->w; ++col) {
            const double alpha = line[4 * col + 3];
            for (int channel = 0; channel < 3; ++channel) {
                picture.rgba.push_back(line[4 * col + channel] * alpha / 255.0);
            }
            picture.rgba.push_back(alpha);
        }
    }
    return picture;
}

std::string ThemedIconPath(int size) {
    const std::string assets = KORVELIN_ASSETS_DIR;
    // The window icon's own picture is the themed icon of its size.
    return size == 32 ? assets + "/korvelin.png" : assets + "/icons/korvelin-" + std::to_string(size) + ".png";
}

// The picture averaged down to blocks x blocks; its size must be a multiple of blocks.
Picture Shrink(const Picture& picture, int blocks) {
    Picture small;
    small.size = blocks;
    const int block = picture.size / blocks;
    for (int row = 0; row < blocks; ++row) {
        for (int col = 0; col < blocks; ++col) {
            double sums[4] = {};
            for (int y = row * block; y < (row + 1) * block; ++y) {
                for (int x = col * block; x < (col + 1) * block; ++x) {
                    for (int channel = 0; channel < 4; ++channel)
                        sums[channel] += picture.At(x, y)[channel];
                }
            }
            for (double sum : sums)
                small.rgba.push_back(sum / (block * block));
        }
    }
    return small;
}

// Mean absolute difference of two pictures of one size, over every channel of every pixel.
double MeanDifference(const Picture& a, const Picture& b) {
    EXPECT_EQ(a.size, b.size);
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty())
        return 255.0;
    double total = 0.0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        total += std::abs(a.rgba[i] - b.rgba[i]);
    return total / static_cast<double>(a.rgba.size());
}

// Names the test of each size after it, as in Px64.
std::string SizeName(const testing::TestParamInfo<int>& size) { return "Px" + std::to_string(size.param); }

class ThemedIcon : public testing::TestWithParam<int> {};

TEST_P(ThemedIcon, IsABallFillingItsSquare) {
    const int size = GetParam();
    const Picture icon = Load(ThemedIconPath(size));
    ASSERT_EQ(icon.size, size);
    double coverage = 0.0;
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col)
            coverage += icon.At(col, row)[3] / 255.0;
    }
    EXPECT_NEAR(coverage / (size * size), std::numbers::pi / 4.0, 0.03);
    EXPECT_EQ(icon.At(0, 0)[3], 0.0) << "top left corner";
    EXPECT_EQ(icon.At(size - 1, size - 1)[3], 0.0) << "bottom right corner";
    EXPECT_EQ(icon.At(size / 2, size / 2)[3], 255.0) << "centre";
}

// The sizes of cmake/icon_sizes.cmake, which the build passes on.
INSTANTIATE_TEST_SUITE_P(Sizes, ThemedIcon, testing::Values(KORVELIN_ICON_SIZES), SizeName);

// The sizes drawn afresh, other than the window icon's own.
class RedrawnIcon : public testing::TestWithParam<int> {};

TEST_P(RedrawnIcon, LooksLikeTheWindowIconAtEightByEight) {
    const int size = GetParam();
    const Picture icon = Load(ThemedIconPath(size));
    const Picture window_icon = Load(ThemedIconPath(32));
    ASSERT_EQ(icon.size, size);
    // Measured: 2.2 to 3.4 for the pictures as drawn; the 64 px one mirrored gives 14.8, all blue but its alpha 17.2.
    EXPECT_LT(MeanDifference(Shrink(icon, 8), Shrink(window_icon, 8)), 5.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RedrawnIcon, testing::Values(16, 24, 48, 64, 128, 256), SizeName);

class ScalableIcon : public testing::TestWithParam<int> {};

TEST_P(ScalableIcon, DrawsThePictureOfItsSize) {
    const int size = GetParam();
    const Picture drawn = Load(std::string(KORVELIN_SVG_RENDERS_DIR) + "/svg-" + std::to_string(size) + ".png");
    const Picture icon = Load(ThemedIconPath(size));
    ASSERT_EQ(drawn.size, size);
    // Measured: 0.75 at 64 px and 0.24 at 256 px; the pictures differ only in how edges are smoothed.
    EXPECT_LT(MeanDifference(drawn, icon), 1.5);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScalableIcon, testing::Values(64, 256), SizeName);

}  // namespace
