// The committed pictures as SDL2_image decodes them: the facts the program and the screenshots rely on.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

namespace korvelin {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int Size = 32;

Bytes ReadAsset(const std::string& name) {
    std::ifstream in(std::string(KORVELIN_ASSETS_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << name;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Decoded from memory as the program decodes its embedded copies.
Surface DecodeGif(const Bytes& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Surface surface(IMG_Load_RW(rw, 1));
    EXPECT_NE(surface, nullptr) << IMG_GetError();
    return surface;
}

Surface DecodeIco(const Bytes& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // IMG_LoadICO_RW leaves its stream open.
    Surface surface(IMG_LoadICO_RW(rw));
    SDL_RWclose(rw);
    EXPECT_NE(surface, nullptr) << IMG_GetError();
    return surface;
}

// A picture as a grid of "is opaque" flags, rows from the top.
using Mask = std::array<std::array<bool, Size>, Size>;

int CountOpaque(const Mask& mask) {
    int count = 0;
    for (const auto& line : mask) {
        for (const bool opaque : line) {
            count += opaque ? 1 : 0;
        }
    }
    return count;
}

// A row's opaque run; first = -1 for an empty row. Contiguous is false when the row's
// opaque pixels are not one run.
struct Run {
    int first = -1;
    int last = -1;
    bool contiguous = true;
};

Run RowRun(const Mask& mask, int row) {
    Run run;
    for (int col = 0; col < Size; ++col) {
        if (!mask[row][col]) {
            continue;
        }
        if (run.first < 0) {
            run.first = col;
        } else if (run.last != col - 1) {
            run.contiguous = false;
        }
        run.last = col;
    }
    return run;
}

Run ColumnRun(const Mask& mask, int col) {
    Mask transposed{};
    for (int row = 0; row < Size; ++row) {
        for (int c = 0; c < Size; ++c) {
            transposed[c][row] = mask[row][c];
        }
    }
    return RowRun(transposed, col);
}

// Opaque and touching a transparent pixel or the picture's edge, side-on.
bool OnRim(const Mask& mask, int row, int col) {
    if (!mask[row][col]) {
        return false;
    }
    constexpr std::array<std::array<int, 2>, 4> Sides{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    for (const auto& [dr, dc] : Sides) {
        const int r = row + dr;
        const int c = col + dc;
        if (r < 0 || r >= Size || c < 0 || c >= Size || !mask[r][c]) {
            return true;
        }
    }
    return false;
}

struct SpanCase {
    int row;
    int first;  // -1: the row is wholly transparent
    int last;
};

void ExpectSpans(const Mask& mask, const std::vector<SpanCase>& cases) {
    for (const SpanCase& expected : cases) {
        const Run run = RowRun(mask, expected.row);
        EXPECT_EQ(run.first, expected.first) << "row " << expected.row;
        EXPECT_EQ(run.last, expected.last) << "row " << expected.row;
    }
    for (int i = 0; i < Size; ++i) {
        EXPECT_TRUE(RowRun(mask, i).contiguous) << "row " << i;
        EXPECT_TRUE(ColumnRun(mask, i).contiguous) << "column " << i;
    }
}

// ---- bead.gif: the sprite picture ----

constexpr int TransparentIndex = 207;
constexpr int RampLast = 206;

using IndexGrid = std::array<std::array<int, Size>, Size>;

IndexGrid BeadIndices() {
    const Surface bead = DecodeGif(ReadAsset("bead.gif"));
    IndexGrid grid{};
    if (!bead || bead->format->BytesPerPixel != 1 || bead->w != Size || bead->h != Size) {
        ADD_FAILURE() << "bead.gif did not decode to 32x32 palette indices";
        return grid;
    }
    const auto* pixels = static_cast<const std::uint8_t*>(bead->pixels);
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            grid[row][col] = pixels[row * bead->pitch + col];
        }
    }
    return grid;
}

Mask BeadMask(const IndexGrid& grid) {
    Mask mask{};
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            mask[row][col] = grid[row][col] != TransparentIndex;
        }
    }
    return mask;
}

double MeanOpaqueIndex(const IndexGrid& grid, int firstRow, int lastRow) {
    double sum = 0;
    int count = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (const int index : grid[row]) {
            if (index != TransparentIndex) {
                sum += index;
                ++count;
            }
        }
    }
    return count > 0 ? sum / count : 0.0;
}

TEST(BeadGif, DecodesTo32SquareIndicesKeyedOnTheTransparentGrey) {
    const Surface bead = DecodeGif(ReadAsset("bead.gif"));
    ASSERT_NE(bead, nullptr);
    EXPECT_EQ(bead->w, Size);
    EXPECT_EQ(bead->h, Size);
    ASSERT_EQ(bead->format->format, SDL_PIXELFORMAT_INDEX8);
    Uint32 key = 0;
    ASSERT_EQ(SDL_GetColorKey(bead.get(), &key), 0);
    EXPECT_EQ(key, static_cast<Uint32>(TransparentIndex));
    const SDL_Palette* palette = bead->format->palette;
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->ncolors, 256);
    const auto entry = [&](int i) {
        const SDL_Color c = palette->colors[i];
        return std::array<int, 3>{c.r, c.g, c.b};
    };
    EXPECT_EQ(entry(0), (std::array<int, 3>{11, 4, 122})) << "dark navy";
    EXPECT_EQ(entry(RampLast), (std::array<int, 3>{194, 190, 245})) << "pale lilac";
    EXPECT_EQ(entry(TransparentIndex), (std::array<int, 3>{192, 192, 192})) << "transparent grey";
    // Screenshots tell a bead by its glass: blue some 40 or more above red and green, in every shade.
    for (int i = 0; i <= RampLast; ++i) {
        const auto [r, g, b] = entry(i);
        EXPECT_TRUE(b >= r + 40 && b >= g + 40) << "entry " << i << " is " << r << "," << g << "," << b;
    }
    for (int i = TransparentIndex + 1; i < 256; ++i) {
        EXPECT_EQ(entry(i), (std::array<int, 3>{0, 0, 0})) << "entry " << i;
    }
}

TEST(BeadGif, OpaqueDiscHas738PixelsInRoundRows) {
    const Mask mask = BeadMask(BeadIndices());
    EXPECT_EQ(CountOpaque(mask), 738);
    std::vector<SpanCase> cases{{0, -1, -1}, {1, 10, 21}, {30, 10, 21}, {31, -1, -1}};
    for (int row = 12; row <= 19; ++row) {
        cases.push_back({row, 1, 30});
    }
    ExpectSpans(mask, cases);
    for (int row = 0; row < Size; ++row) {
        EXPECT_FALSE(mask[row][0]) << "row " << row;
        EXPECT_FALSE(mask[row][Size - 1]) << "row " << row;
    }
    // The finder of beads in screenshots anchors on the centre pixel.
    EXPECT_TRUE(mask[Size / 2][Size / 2]);
}

TEST(BeadGif, PixelsUseOnlyTheRampAndTheTransparentIndex) {
    const IndexGrid grid = BeadIndices();
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            EXPECT_LE(grid[row][col], TransparentIndex) << "row " << row << " column " << col;
        }
    }
}

TEST(BeadGif, GlassIsDeepAboveGlowsBelowAndCatchesLightUpperRight) {
    const IndexGrid grid = BeadIndices();
    EXPECT_LT(MeanOpaqueIndex(grid, 1, 1), MeanOpaqueIndex(grid, 30, 30)) << "top edge deeper than bottom edge";
    EXPECT_LT(MeanOpaqueIndex(grid, 0, 15), MeanOpaqueIndex(grid, 16, 31)) << "lower half lighter";

    int brightest = -1;
    int brightestRow = 0;
    int brightestCol = 0;
    int brightestBelow = -1;
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            const int index = grid[row][col];
            if (index == TransparentIndex) {
                continue;
            }
            if (index > brightest) {
                brightest = index;
                brightestRow = row;
                brightestCol = col;
            }
            if (row >= 16 && index > brightestBelow) {
                brightestBelow = index;
            }
        }
    }
    EXPECT_EQ(brightest, RampLast) << "highlight reaches the palest entry";
    EXPECT_LT(brightestRow, 16) << "highlight in the upper half";
    EXPECT_GE(brightestCol, 16) << "highlight in the right half";
    EXPECT_GE(brightestBelow, 150) << "pale glow below";
    EXPECT_LT(brightestBelow, brightest) << "the glow stays below the highlight";

    // A few pixels as the generator drew them, through the interlaced LZW stream end to end.
    struct Sample {
        int row;
        int col;
        int index;
    };
    for (const Sample& s : std::vector<Sample>{{1, 10, 2}, {7, 21, 206}, {8, 22, 206}, {22, 15, 177}, {30, 21, 62}}) {
        EXPECT_EQ(grid[s.row][s.col], s.index) << "row " << s.row << " column " << s.col;
    }
}

// ---- korvelin.ico: the window icon ----

using Rgba = std::array<int, 4>;
using RgbaGrid = std::array<std::array<Rgba, Size>, Size>;

constexpr Rgba Black{0, 0, 0, 255};
constexpr Rgba Blue{0, 0, 255, 255};
constexpr Rgba Cyan{0, 255, 255, 255};
constexpr Rgba White{255, 255, 255, 255};

RgbaGrid IconPixels() {
    const Surface icon = DecodeIco(ReadAsset("korvelin.ico"));
    RgbaGrid grid{};
    if (!icon || icon->w != Size || icon->h != Size) {
        ADD_FAILURE() << "korvelin.ico did not decode to 32x32";
        return grid;
    }
    const Surface rgba(SDL_ConvertSurfaceFormat(icon.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        ADD_FAILURE() << SDL_GetError();
        return grid;
    }
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            const std::uint8_t* p = pixels + row * rgba->pitch + 4 * col;
            grid[row][col] = {p[0], p[1], p[2], p[3]};
        }
    }
    return grid;
}

Mask IconMask(const RgbaGrid& grid) {
    Mask mask{};
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            mask[row][col] = grid[row][col][3] != 0;
        }
    }
    return mask;
}

TEST(KorvelinIco, BallOf812OpaquePixelsFillsTheSquareAndTheMaskHidesTheRest) {
    const RgbaGrid grid = IconPixels();
    const Mask mask = IconMask(grid);
    EXPECT_EQ(CountOpaque(mask), 812);
    for (const auto& line : grid) {
        for (const Rgba& p : line) {
            EXPECT_TRUE(p[3] == 0 || p[3] == 255) << "alpha " << p[3];
        }
    }
    std::vector<SpanCase> cases{{0, 12, 19}, {31, 12, 19}};
    for (int row = 12; row <= 19; ++row) {
        cases.push_back({row, 0, Size - 1});
    }
    ExpectSpans(mask, cases);
}

TEST(KorvelinIco, EveryShownColourIsOneOfTheSixteenVgaColours) {
    constexpr std::array<std::array<int, 3>, 16> Vga{{
        {0, 0, 0},
        {128, 0, 0},
        {0, 128, 0},
        {128, 128, 0},
        {0, 0, 128},
        {128, 0, 128},
        {0, 128, 128},
        {192, 192, 192},
        {128, 128, 128},
        {255, 0, 0},
        {0, 255, 0},
        {255, 255, 0},
        {0, 0, 255},
        {255, 0, 255},
        {0, 255, 255},
        {255, 255, 255},
    }};
    const RgbaGrid grid = IconPixels();
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            const Rgba& p = grid[row][col];
            if (p[3] == 0) {
                continue;
            }
            const std::array<int, 3> rgb{p[0], p[1], p[2]};
            EXPECT_NE(std::find(Vga.begin(), Vga.end(), rgb), Vga.end())
                << "row " << row << " column " << col << " is " << p[0] << "," << p[1] << "," << p[2];
        }
    }
}

TEST(KorvelinIco, BlueBallWithBlackRimAndSpeckles) {
    const RgbaGrid grid = IconPixels();
    const Mask mask = IconMask(grid);
    int blue = 0;
    int others = 0;
    int cyanUpper = 0;
    int cyanLower = 0;
    int blackInTopBand = 0;
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            if (!mask[row][col]) {
                continue;
            }
            const Rgba& p = grid[row][col];
            EXPECT_TRUE(p == Black || p == Blue || p == Cyan || p == White)
                << "row " << row << " column " << col << " is " << p[0] << "," << p[1] << "," << p[2];
            if (OnRim(mask, row, col)) {
                EXPECT_EQ(p, Black) << "rim at row " << row << " column " << col;
                continue;
            }
            (p == Blue ? blue : others) += 1;
            if (p == Cyan) {
                (row < 16 ? cyanUpper : cyanLower) += 1;
                EXPECT_FALSE(row < 16 && col >= 16) << "cyan in the upper right at row " << row << " column " << col;
            }
            if (p == Black && row <= 4) {
                ++blackInTopBand;
            }
        }
    }
    EXPECT_GT(blue, others) << "mostly blue";
    EXPECT_GT(blackInTopBand, 0) << "black speckles along the top";
    EXPECT_GT(cyanLower, cyanUpper) << "cyan gathers low";
}

TEST(KorvelinIco, WhiteHighlightStaysInTheUpperRightBox) {
    const RgbaGrid grid = IconPixels();
    int inside = 0;
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            if (grid[row][col] != White) {
                continue;
            }
            const bool inBox = row >= 4 && row <= 16 && col >= 18 && col <= 29;
            EXPECT_TRUE(inBox) << "white at row " << row << " column " << col;
            inside += inBox ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 0);
}

}  // namespace
}  // namespace korvelin
