// Checks the committed bead sprite and window icon: their header bytes, and their pixels as SDL2_image decodes them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int Size = 32;

Bytes ReadAsset(const std::string& name) {
    std::ifstream in(std::string(KORVELIN_ASSETS_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << name;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian field of 1, 2 or 4 bytes; at() throws, and so fails the test, past the end.
std::uint32_t Field(const Bytes& bytes, std::size_t offset, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | bytes.at(offset + static_cast<std::size_t>(i));
    }
    return value;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface DecodeGif(const Bytes& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Surface surface(IMG_Load_RW(rw, 1));
    EXPECT_NE(surface, nullptr) << IMG_GetError();
    return surface;
}

Surface DecodeIco(const Bytes& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Surface surface(IMG_LoadICO_RW(rw));  // leaves rw open
    SDL_RWclose(rw);
    EXPECT_NE(surface, nullptr) << IMG_GetError();
    return surface;
}

// Picture as a grid of "is opaque" flags, rows from the top.
using Mask = std::array<std::array<bool, Size>, Size>;

int CountOpaque(const Mask& mask) {
    int count = 0;
    for (const auto& line : mask) {
        for (bool opaque : line) count += opaque ? 1 : 0;
    }
    return count;
}

// A row's opaque run; first = -1 for an empty row. Sets contiguous to false when
// the row's opaque pixels are not one run.
struct Run {
    int first = -1;
    int last = -1;
    bool contiguous = true;
};

Run RowRun(const Mask& mask, int row) {
    Run run;
    for (int col = 0; col < Size; ++col) {
        if (!mask[row][col]) continue;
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
        for (int c = 0; c < Size; ++c) transposed[c][row] = mask[row][c];
    }
    return RowRun(transposed, col);
}

// Opaque and touching a transparent pixel or the picture's edge, side-on.
bool OnRim(const Mask& mask, int row, int col) {
    if (!mask[row][col]) return false;
    constexpr std::array<std::array<int, 2>, 4> Sides{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    for (const auto& [dr, dc] : Sides) {
        const int r = row + dr;
        const int c = col + dc;
        if (r < 0 || r >= Size || c < 0 || c >= Size || !mask[r][c]) return true;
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

// ---------------------------------------------------------------------------
// bead.gif

constexpr int TransparentIndex = 207;
constexpr std::size_t GlobalTable = 13;  // offset of the colour table, 256 RGB triples

// Where the blocks after the colour table sit, from walking the block structure.
struct GifBlocks {
    std::vector<std::size_t> control_extensions;  // offsets of each 0x21 0xF9 introducer
    std::vector<std::size_t> images;              // offsets of each 0x2C descriptor
    int other_extensions = 0;
    std::size_t trailer = 0;
};

std::size_t SkipSubBlocks(const Bytes& gif, std::size_t at) {
    while (gif.at(at) != 0) at += 1 + gif.at(at);
    return at + 1;
}

GifBlocks WalkGif(const Bytes& gif) {
    GifBlocks blocks;
    std::size_t at = GlobalTable + 3 * 256;
    for (;;) {
        const std::uint8_t introducer = gif.at(at);
        if (introducer == 0x21) {
            if (gif.at(at + 1) == 0xF9) {
                blocks.control_extensions.push_back(at);
            } else {
                ++blocks.other_extensions;
            }
            at = SkipSubBlocks(gif, at + 2);
        } else if (introducer == 0x2C) {
            blocks.images.push_back(at);
            at += 10;
            if (gif.at(at - 1) & 0x80) at += 3u << ((gif.at(at - 1) & 7) + 1);  // local table
            at = SkipSubBlocks(gif, at + 1);                                     // past the code size
        } else {
            EXPECT_EQ(introducer, 0x3B) << "unexpected block at " << at;
            blocks.trailer = at;
            return blocks;
        }
    }
}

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
        for (int col = 0; col < Size; ++col) grid[row][col] = pixels[row * bead->pitch + col];
    }
    return grid;
}

Mask BeadMask(const IndexGrid& grid) {
    Mask mask{};
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) mask[row][col] = grid[row][col] != TransparentIndex;
    }
    return mask;
}

double MeanOpaqueIndex(const IndexGrid& grid, int first_row, int last_row) {
    double sum = 0;
    int count = 0;
    for (int row = first_row; row <= last_row; ++row) {
        for (int index : grid[row]) {
            if (index == TransparentIndex) continue;
            sum += index;
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

TEST(BeadGif, LogicalScreenIs32SquareWithAFullUnsortedGlobalTable) {
    const Bytes gif = ReadAsset("bead.gif");
    ASSERT_GE(gif.size(), GlobalTable + 3 * 256);
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    EXPECT_EQ(Field(gif, 6, 2), 32u);
    EXPECT_EQ(Field(gif, 8, 2), 32u);
    const std::uint8_t packed = gif[10];
    EXPECT_EQ(packed & 0x80, 0x80) << "global colour table present";
    EXPECT_EQ((packed >> 4) & 7, 7) << "8-bit colour resolution";
    EXPECT_EQ(packed & 0x08, 0) << "unsorted";
    EXPECT_EQ(packed & 7, 7) << "256 entries";
    EXPECT_EQ(gif[11], 255) << "background index";
    EXPECT_EQ(gif[12], 0) << "pixel aspect ratio";
}

TEST(BeadGif, PaletteIsABlueRampThenTransparentGreyThenUnusedBlack) {
    const Bytes gif = ReadAsset("bead.gif");
    ASSERT_GE(gif.size(), GlobalTable + 3 * 256);
    const auto entry = [&](int i) {
        const std::size_t at = GlobalTable + 3 * static_cast<std::size_t>(i);
        return std::array<int, 3>{gif[at], gif[at + 1], gif[at + 2]};
    };
    struct Entry {
        int index;
        std::array<int, 3> rgb;
    };
    for (const Entry& expected : std::vector<Entry>{
             {0, {11, 4, 122}}, {206, {194, 190, 245}}, {207, {192, 192, 192}}}) {
        EXPECT_EQ(entry(expected.index), expected.rgb) << "entry " << expected.index;
    }
    for (int i = 0; i <= 206; ++i) {
        const auto [r, g, b] = entry(i);
        EXPECT_TRUE(b > r && b > g) << "entry " << i << " is not a blue or violet";
    }
    for (int i = 208; i < 256; ++i) {
        EXPECT_EQ(entry(i), (std::array<int, 3>{0, 0, 0})) << "entry " << i;
    }
}

TEST(BeadGif, OneTransparentControlBlockAndOneInterlacedFullFrame) {
    const Bytes gif = ReadAsset("bead.gif");
    const GifBlocks blocks = WalkGif(gif);
    ASSERT_EQ(blocks.control_extensions.size(), 1u);
    ASSERT_EQ(blocks.images.size(), 1u);
    EXPECT_EQ(blocks.other_extensions, 0);
    EXPECT_EQ(blocks.trailer, gif.size() - 1) << "nothing after the trailer";

    const std::size_t gce = blocks.control_extensions[0];
    EXPECT_LT(gce, blocks.images[0]) << "control block precedes the image";
    EXPECT_EQ(gif.at(gce + 2), 4) << "block size";
    const std::uint8_t flags = gif.at(gce + 3);
    EXPECT_EQ(flags & 1, 1) << "transparency on";
    EXPECT_EQ((flags >> 2) & 7, 0) << "disposal method";
    EXPECT_EQ(Field(gif, gce + 4, 2), 0u) << "delay";
    EXPECT_EQ(gif.at(gce + 6), TransparentIndex);

    const std::size_t image = blocks.images[0];
    EXPECT_EQ(Field(gif, image + 1, 2), 0u) << "left";
    EXPECT_EQ(Field(gif, image + 3, 2), 0u) << "top";
    EXPECT_EQ(Field(gif, image + 5, 2), 32u) << "width";
    EXPECT_EQ(Field(gif, image + 7, 2), 32u) << "height";
    EXPECT_EQ(gif.at(image + 9) & 0x80, 0) << "no local colour table";
    EXPECT_EQ(gif.at(image + 9) & 0x40, 0x40) << "interlaced";
    EXPECT_EQ(gif.at(image + 10), 8) << "LZW minimum code size";
}

TEST(BeadGif, DecodesToPaletteIndicesKeyedOnTheGrey) {
    const Bytes gif = ReadAsset("bead.gif");
    const Surface bead = DecodeGif(gif);
    ASSERT_NE(bead, nullptr);
    EXPECT_EQ(bead->w, 32);
    EXPECT_EQ(bead->h, 32);
    ASSERT_EQ(bead->format->format, SDL_PIXELFORMAT_INDEX8);
    Uint32 key = 0;
    ASSERT_EQ(SDL_GetColorKey(bead.get(), &key), 0);
    EXPECT_EQ(key, static_cast<Uint32>(TransparentIndex));
    const SDL_Palette* palette = bead->format->palette;
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->ncolors, 256);
    for (int i = 0; i < 256; ++i) {
        const std::size_t at = GlobalTable + 3 * static_cast<std::size_t>(i);
        const SDL_Color c = palette->colors[i];
        EXPECT_EQ((std::array<int, 3>{c.r, c.g, c.b}), (std::array<int, 3>{gif[at], gif[at + 1], gif[at + 2]}))
            << "entry " << i;
    }
}

TEST(BeadGif, OpaqueDiscHas738PixelsInRoundRows) {
    const Mask mask = BeadMask(BeadIndices());
    EXPECT_EQ(CountOpaque(mask), 738);
    EXPECT_EQ(Size * Size - CountOpaque(mask), 286);
    std::vector<SpanCase> cases{{0, -1, -1}, {1, 10, 21}, {30, 10, 21}, {31, -1, -1}};
    for (int row = 12; row <= 19; ++row) cases.push_back({row, 1, 30});
    ExpectSpans(mask, cases);
    for (int row = 0; row < Size; ++row) {
        EXPECT_FALSE(mask[row][0]) << "row " << row;
        EXPECT_FALSE(mask[row][31]) << "row " << row;
    }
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
    int brightest_row = 0;
    int brightest_col = 0;
    int brightest_below = -1;
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            const int index = grid[row][col];
            if (index == TransparentIndex) continue;
            if (index > brightest) {
                brightest = index;
                brightest_row = row;
                brightest_col = col;
            }
            if (row >= 16 && index > brightest_below) brightest_below = index;
        }
    }
    EXPECT_EQ(brightest, 206) << "highlight reaches the palest entry";
    EXPECT_LT(brightest_row, 16) << "highlight in the upper half";
    EXPECT_GE(brightest_col, 16) << "highlight in the right half";
    EXPECT_GE(brightest_below, 150) << "pale glow below";
    EXPECT_LT(brightest_below, brightest) << "the glow stays below the highlight";

    // A few pixels as the generator drew them, which also checks the LZW stream end to end.
    struct Sample {
        int row;
        int col;
        int index;
    };
    for (const Sample& s : std::vector<Sample>{{1, 10, 2}, {7, 21, 206}, {8, 22, 206}, {22, 15, 177}, {30, 21, 62}}) {
        EXPECT_EQ(grid[s.row][s.col], s.index) << "row " << s.row << " column " << s.col;
    }
}

// ---------------------------------------------------------------------------
// korvelin.ico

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
        for (int col = 0; col < Size; ++col) mask[row][col] = grid[row][col][3] != 0;
    }
    return mask;
}

TEST(KorvelinIco, DirectoryAndBitmapHeaderFields) {
    const Bytes ico = ReadAsset("korvelin.ico");
    EXPECT_EQ(ico.size(), 766u);
    struct FieldCase {
        const char* name;
        std::size_t offset;
        int width;
        std::uint32_t value;
    };
    for (const FieldCase& f : std::vector<FieldCase>{
             {"reserved", 0, 2, 0},        {"type", 2, 2, 1},
             {"count", 4, 2, 1},           {"entry width", 6, 1, 32},
             {"entry height", 7, 1, 32},   {"colour count", 8, 1, 16},
             {"entry reserved", 9, 1, 0},  {"planes", 10, 2, 1},
             {"bit count", 12, 2, 4},      {"bytes in resource", 14, 4, 744},
             {"image offset", 18, 4, 22},  {"header size", 22, 4, 40},
             {"bitmap width", 26, 4, 32},  {"bitmap height", 30, 4, 64},
             {"bitmap planes", 34, 2, 1},  {"bits per pixel", 36, 2, 4},
             {"compression", 38, 4, 0},    {"image size", 42, 4, 640},
         }) {
        EXPECT_EQ(Field(ico, f.offset, f.width), f.value) << f.name;
    }
}

TEST(KorvelinIco, PaletteIsTheSixteenVgaColoursAndTheMaskHides212) {
    const Bytes ico = ReadAsset("korvelin.ico");
    ASSERT_EQ(ico.size(), 766u);
    constexpr std::array<std::array<int, 3>, 16> Vga{{
        {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    }};
    constexpr std::size_t Palette = 22 + 40;
    for (std::size_t i = 0; i < Vga.size(); ++i) {
        const std::size_t at = Palette + 4 * i;  // blue, green, red, reserved
        EXPECT_EQ((std::array<int, 4>{ico[at + 2], ico[at + 1], ico[at], ico[at + 3]}),
                  (std::array<int, 4>{Vga[i][0], Vga[i][1], Vga[i][2], 0}))
            << "colour " << i;
    }
    constexpr std::size_t AndMask = Palette + 64 + 512;
    int hidden = 0;
    for (std::size_t at = AndMask; at < ico.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) hidden += (ico[at] >> bit) & 1;
    }
    EXPECT_EQ(hidden, 212);
}

TEST(KorvelinIco, BallOf812OpaquePixelsFillsTheSquare) {
    const RgbaGrid grid = IconPixels();
    const Mask mask = IconMask(grid);
    EXPECT_EQ(CountOpaque(mask), 812);
    for (const auto& line : grid) {
        for (const Rgba& p : line) EXPECT_TRUE(p[3] == 0 || p[3] == 255) << "alpha " << p[3];
    }
    std::vector<SpanCase> cases{{0, 12, 19}, {31, 12, 19}};
    for (int row = 12; row <= 19; ++row) cases.push_back({row, 0, 31});
    ExpectSpans(mask, cases);
}

TEST(KorvelinIco, BlueBallWithBlackRimAndSpeckles) {
    const RgbaGrid grid = IconPixels();
    const Mask mask = IconMask(grid);
    int blue = 0;
    int others = 0;
    int cyan_upper = 0;
    int cyan_lower = 0;
    int black_in_top_band = 0;
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            if (!mask[row][col]) continue;
            const Rgba& p = grid[row][col];
            EXPECT_TRUE(p == Black || p == Blue || p == Cyan || p == White)
                << "row " << row << " column " << col << " is " << p[0] << "," << p[1] << "," << p[2];
            if (OnRim(mask, row, col)) {
                EXPECT_EQ(p, Black) << "rim at row " << row << " column " << col;
                continue;
            }
            (p == Blue ? blue : others) += 1;
            if (p == Cyan) {
                (row < 16 ? cyan_upper : cyan_lower) += 1;
                EXPECT_FALSE(row < 16 && col >= 16) << "cyan in the upper right at row " << row << " column " << col;
            }
            if (p == Black && row <= 4) ++black_in_top_band;
        }
    }
    EXPECT_GT(blue, others) << "mostly blue";
    EXPECT_GT(black_in_top_band, 0) << "black speckles along the top";
    EXPECT_GT(cyan_lower, cyan_upper) << "cyan gathers low";
}

TEST(KorvelinIco, WhiteHighlightStaysInTheUpperRightBox) {
    const RgbaGrid grid = IconPixels();
    int inside = 0;
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            if (grid[row][col] != White) continue;
            const bool in_box = row >= 4 && row <= 16 && col >= 18 && col <= 29;
            EXPECT_TRUE(in_box) << "white at row " << row << " column " << col;
            inside += in_box ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 0);
}

}  // namespace
