// The PNG icon desktops show for korvelin decodes to exactly the pixels of the window icon (the ICO).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "owned_surface.hpp"

namespace {

using Surface = korvelin::testing::OwnedSurface;

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row-major, red, green, blue, alpha
};

std::string AssetPath(const char* name) { return std::string(KORVELIN_ASSETS_DIR) + "/" + name; }

// The decoded picture as plain RGBA bytes, whatever pixel format the decoder chose.
Pixels ToRgba(const Surface& decoded) {
    Pixels result;
    if (!decoded) {
        ADD_FAILURE() << "decoding failed: " << IMG_GetError();
        return result;
    }
    const Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        ADD_FAILURE() << SDL_GetError();
        return result;
    }
    result.width = rgba->w;
    result.height = rgba->h;
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < rgba->h; ++row) {
        const std::uint8_t* line = bytes + row * rgba->pitch;
        result.rgba.insert(result.rgba.end(), line, line + 4 * rgba->w);
    }
    return result;
}

std::string Describe(std::vector<std::uint8_t>::const_iterator rgba) {
    return std::to_string(rgba[0]) + "," + std::to_string(rgba[1]) + "," + std::to_string(rgba[2]) + "," +
           std::to_string(rgba[3]);
}

TEST(IconPng, DecodesToTheWindowIconsPixels) {
    // Loaded as a PNG by its contents, and the ICO through the ICO loader the program itself uses.
    const Pixels png = ToRgba(Surface(IMG_Load(AssetPath("korvelin.png").c_str())));
    SDL_RWops* ico_file = SDL_RWFromFile(AssetPath("korvelin.ico").c_str(), "rb");
    ASSERT_NE(ico_file, nullptr) << SDL_GetError();
    const Surface ico_surface(IMG_LoadICO_RW(ico_file));  // leaves the stream open
    SDL_RWclose(ico_file);
    const Pixels ico = ToRgba(ico_surface);
    ASSERT_EQ(png.width, 32);
    ASSERT_EQ(png.height, 32);
    ASSERT_EQ(ico.width, 32);
    ASSERT_EQ(ico.height, 32);
    int differing = 0;
    for (std::size_t pixel = 0; pixel < 32 * 32; ++pixel) {
        const auto png_at = png.rgba.begin() + static_cast<std::ptrdiff_t>(4 * pixel);
        const auto ico_at = ico.rgba.begin() + static_cast<std::ptrdiff_t>(4 * pixel);
        if (std::equal(png_at, png_at + 4, ico_at)) {
            continue;
        }
        if (++differing <= 5) {
            ADD_FAILURE() << "row " << pixel / 32 << " column " << pixel % 32 << ": png " << Describe(png_at)
                          << ", ico " << Describe(ico_at);
        }
    }
    EXPECT_EQ(differing, 0) << "pixels that differ";
}

}  // namespace
