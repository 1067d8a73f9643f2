// Finds bead sprites in screenshots: exact matches of the bead picture, anchored on its centre pixel.
#include "bead_finder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "bead_design.hpp"
#include "constants.hpp"
#include "ring_at_rest.hpp"
#include "window_description.hpp"

namespace korvelin::e2e {
namespace {

// Share of a box's visible picture pixels that must match: the true box keeps well over 90 % (neighbours may
// overlap only a sliver of it), a box one pixel off keeps under 20 % of the shaded glass.
constexpr double LeastMatchShare = 0.6;
// So few picture pixels showing could match by chance; a bead whose centre shows has far more than this.
constexpr int FewestVisible = 150;

bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct Match {
    PixelPoint box;
    double share = 0.0;
};

// How much of the picture, placed with its corner at `box`, the image shows exactly; nothing when too little
// of it lies inside the image to tell.
std::optional<double> MatchShare(const Image& image, const BeadPicture& picture, PixelPoint box) {
    int visible = 0;
    int matching = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * picture.width + x);
            const int ix = box.x + x;
            const int iy = box.y + y;
            if (!picture.opaque[at] || ix < 0 || iy < 0 || ix >= image.width || iy >= image.height) {
                continue;
            }
            ++visible;
            matching += Same(image.At(ix, iy), picture.colour[at]) ? 1 : 0;
        }
    }
    if (visible < FewestVisible) {
        return std::nullopt;
    }
    return static_cast<double>(matching) / visible;
}

}  // namespace

BeadPicture LoadBeadPicture(const std::string& path) {
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (decoded == nullptr) {
        throw std::runtime_error("cannot read " + path + ": " + IMG_GetError());
    }
    // Converting to a format with alpha turns the GIF's transparent colour key into alpha 0.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (rgba == nullptr) {
        throw std::runtime_error("cannot convert " + path + ": " + SDL_GetError());
    }
    BeadPicture picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                          static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const std::uint8_t* p = row + 4 * x;
            picture.colour.push_back(Rgb{p[0], p[1], p[2]});
            picture.opaque.push_back(p[3] != 0);
        }
    }
    SDL_FreeSurface(rgba);
    return picture;
}

BeadPicture DesignedBead(double scale) {
    const int size = ScreenPixelsOf(static_cast<float>(SpriteStore::SpriteSize), scale);
    BeadPicture picture;
    picture.width = size;
    picture.height = size;
    for (const SpritePixel& pixel : BeadDesign(size)) {
        picture.colour.push_back(Rgb{pixel.colour.red, pixel.colour.green, pixel.colour.blue});
        picture.opaque.push_back(pixel.opaque);
    }
    return picture;
}

const int BeadPixels = PixelsOf(static_cast<float>(BeadSize));

bool IsWhite(Rgb pixel) { return pixel.r == 255 && pixel.g == 255 && pixel.b == 255; }

bool IsBeadColoured(Rgb pixel) {
    // The glass runs from dark navy to pale lilac; even the palest keeps blue some 50 above red and green.
    constexpr int Margin = 40;
    return pixel.b >= pixel.r + Margin && pixel.b >= pixel.g + Margin;
}

PixelPoint BoxOfTwips(float left, float top) { return PixelPoint{PixelsOf(left), PixelsOf(top)}; }

PixelPoint RestBox(int index) {
    const RestPlace& place = RestPlaces()[static_cast<std::size_t>(index)];
    return BoxOfTwips(place.left, place.top);
}

bool BeadVisibleIn(const Image& image, PixelPoint box) {
    const int cx = box.x + BeadPixels / 2;
    const int cy = box.y + BeadPixels / 2;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = cx + dx;
            const int y = cy + dy;
            if (x < 0 || y < 0 || x >= image.width || y >= image.height || !IsBeadColoured(image.At(x, y))) {
                return false;
            }
        }
    }
    return true;
}

bool BeadVisibleAt(const Image& image, float left, float top) { return BeadVisibleIn(image, BoxOfTwips(left, top)); }

PixelPoint Plus(PixelPoint a, PixelPoint b) { return PixelPoint{a.x + b.x, a.y + b.y}; }

double Distance(PixelPoint a, PixelPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::vector<PixelPoint> FindBeads(const Image& image, const BeadPicture& picture) {
    const int anchorX = picture.width / 2;
    const int anchorY = picture.height / 2;
    const std::size_t anchor = static_cast<std::size_t>(anchorY * picture.width + anchorX);
    if (picture.opaque.empty() || !picture.opaque[anchor]) {
        throw std::invalid_argument("the bead picture has no opaque centre to anchor on");
    }
    // Every pixel showing the picture's centre colour is where a bead's centre may be; only those are tried.
    std::vector<Match> matches;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!Same(image.At(x, y), picture.colour[anchor])) {
                continue;
            }
            const PixelPoint box{x - anchorX, y - anchorY};
            const std::optional<double> share = MatchShare(image, picture, box);
            if (share && *share >= LeastMatchShare) {
                matches.push_back(Match{box, *share});
            }
        }
    }
    // Two beads never stand closer than their contact distance, some 29 pixels, so of matches a few pixels
    // apart only the best is a bead.
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.share > b.share; });
    std::vector<PixelPoint> beads;
    for (const Match& match : matches) {
        const bool taken = std::any_of(beads.begin(), beads.end(), [&match](PixelPoint bead) {
            return std::abs(bead.x - match.box.x) <= 3 && std::abs(bead.y - match.box.y) <= 3;
        });
        if (!taken) {
            beads.push_back(match.box);
        }
    }
    return beads;
}

std::optional<PixelPoint> FindBeadNear(const std::vector<PixelPoint>& found, PixelPoint expected, int slack) {
    std::optional<PixelPoint> best;
    for (const PixelPoint bead : found) {
        if (std::abs(bead.x - expected.x) <= slack && std::abs(bead.y - expected.y) <= slack &&
            (!best || Distance(bead, expected) < Distance(*best, expected))) {
            best = bead;
        }
    }
    return best;
}

std::string Describe(PixelPoint point) {
    std::ostringstream text;
    text << "(" << point.x << ", " << point.y << ")";
    return text.str();
}

std::string Describe(const std::vector<PixelPoint>& points) {
    std::ostringstream text;
    text << points.size() << " beads:";
    for (const PixelPoint point : points) {
        text << " " << Describe(point);
    }
    return text.str();
}

}  // namespace korvelin::e2e
