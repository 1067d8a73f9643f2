// The bead picture as SDL2_image decodes it, in the facts the program and the screenshot harness rely on: its
// colour key, its blue glass and its opaque centre; and the design it is drawn from at other sizes. Every other
// byte is the generator's, pinned by assets_are_what_the_generator_writes.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "bead_design.hpp"
#include "owned_surface.hpp"

namespace korvelin {
namespace {

constexpr int Size = 32;
// The palette entry the picture's transparent pixels use.
constexpr int TransparentIndex = 207;

using Surface = testing::OwnedSurface;

// Decoded from memory, as the program decodes its embedded copy.
Surface DecodeBead() {
    std::ifstream in(std::string(KORVELIN_ASSETS_DIR) + "/bead.gif", std::ios::binary);
    EXPECT_TRUE(in) << "cannot open bead.gif";
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Surface surface(IMG_Load_RW(rw, 1));
    EXPECT_NE(surface, nullptr) << IMG_GetError();
    return surface;
}

TEST(BeadGif, DecodesTo32SquareIndicesKeyedOnTheTransparentEntry) {
    // The painter keeps the key through its scaling, and the harness turns it into alpha 0.
    const Surface bead = DecodeBead();
    ASSERT_NE(bead, nullptr);
    EXPECT_EQ(bead->w, Size);
    EXPECT_EQ(bead->h, Size);
    ASSERT_EQ(bead->format->format, SDL_PIXELFORMAT_INDEX8);
    Uint32 key = 0;
    ASSERT_EQ(SDL_GetColorKey(bead.get(), &key), 0);
    EXPECT_EQ(key, static_cast<Uint32>(TransparentIndex));
}

TEST(BeadGif, EveryOpaquePixelIsBlueGlassAndTheCentreIsOpaque) {
    const Surface bead = DecodeBead();
    ASSERT_NE(bead, nullptr);
    ASSERT_EQ(bead->format->format, SDL_PIXELFORMAT_INDEX8);
    ASSERT_EQ(bead->w, Size);
    ASSERT_EQ(bead->h, Size);
    const SDL_Palette* palette = bead->format->palette;
    ASSERT_NE(palette, nullptr);
    const auto* pixels = static_cast<const std::uint8_t*>(bead->pixels);
    const auto at = [&](int row, int col) { return int{pixels[row * bead->pitch + col]}; };
    // Screenshots tell a bead by its glass: blue some 40 or more above red and green, in every shade drawn.
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            const int index = at(row, col);
            if (index == TransparentIndex) {
                continue;
            }
            ASSERT_LT(index, palette->ncolors) << "row " << row << " column " << col;
            const SDL_Color c = palette->colors[index];
            EXPECT_TRUE(c.b >= c.r + 40 && c.b >= c.g + 40)
                << "row " << row << " column " << col << " is " << int{c.r} << "," << int{c.g} << "," << int{c.b};
        }
    }
    // The finder of beads in screenshots anchors on the centre pixel.
    EXPECT_NE(at(Size / 2, Size / 2), TransparentIndex);
}

// At other sizes the painter draws the bead from its design; at 32 pixels the design is the picture itself.
TEST(BeadDesign, AtThirtyTwoPixelsItIsThePicturePixelForPixel) {
    const Surface bead = DecodeBead();
    ASSERT_NE(bead, nullptr);
    ASSERT_EQ(bead->format->format, SDL_PIXELFORMAT_INDEX8);
    const std::vector<SpritePixel> designed = BeadDesign(Size);
    ASSERT_EQ(designed.size(), static_cast<std::size_t>(Size * Size));
    const SDL_Palette* palette = bead->format->palette;
    const auto* pixels = static_cast<const std::uint8_t*>(bead->pixels);
    int differing = 0;
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            const int index = pixels[row * bead->pitch + col];
            const SpritePixel& pixel = designed[static_cast<std::size_t>(row * Size + col)];
            const SDL_Color& colour = palette->colors[index];
            const bool same = index == TransparentIndex
                                  ? !pixel.opaque
                                  : pixel.opaque && pixel.colour.red == colour.r && pixel.colour.green == colour.g &&
                                        pixel.colour.blue == colour.b;
            differing += same ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels where the design and bead.gif differ";
}

// Drawn larger, the bead keeps its outline's share of the box and its glass's blue at every size a scale asks.
TEST(BeadDesign, AtFractionalSizesTheDiscFillsItsShareOfTheBoxInBlueGlass) {
    // The 32-pixel disc has 738 opaque pixels of 1024.
    constexpr double DiscShare = 738.0 / 1024.0;
    for (const int size : {40, 48, 56, 100}) {
        const std::vector<SpritePixel> designed = BeadDesign(size);
        ASSERT_EQ(designed.size(), static_cast<std::size_t>(size * size));
        int opaque = 0;
        for (const SpritePixel& pixel : designed) {
            if (pixel.opaque) {
                ++opaque;
                EXPECT_GE(pixel.colour.blue, pixel.colour.red + 40) << size;
            }
        }
        EXPECT_NEAR(static_cast<double>(opaque) / (size * size), DiscShare, 0.02) << size;
        // Opaque in the middle, clear in the corners.
        EXPECT_TRUE(designed[static_cast<std::size_t>((size / 2) * size + size / 2)].opaque) << size;
        EXPECT_FALSE(designed[0].opaque) << size;
    }
}

}  // namespace
}  // namespace korvelin
