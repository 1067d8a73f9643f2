// Finding the bead sprites in a screenshot by matching the bead picture pixel for pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "x_session.hpp"

namespace korvelin::e2e {

// The sprite picture as the program draws it: its colours, and which pixels are not the transparent key.
struct BeadPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> colour;   // row-major
    std::vector<bool> opaque;  // row-major
};

BeadPicture LoadBeadPicture(const std::string& path);  // throws std::runtime_error when it cannot be read
// The bead as the program draws it at a fractional `scale`: from its design, at its size there (round(32 s)).
BeadPicture DesignedBead(double scale);

// A place in whole client-area pixels: a sprite's top-left corner, or a point.
struct PixelPoint {
    int x = 0;
    int y = 0;
};

// A bead sprite's width and height, pixels.
extern const int BeadPixels;

bool IsWhite(Rgb pixel);
// The glass of a bead: blue well above both red and green, so neither white, grey nor black passes.
bool IsBeadColoured(Rgb pixel);

// The sprite's box in pixels for a place in twips, rounded as the program draws it.
PixelPoint BoxOfTwips(float left, float top);
// The box of bead `index` at its rest place.
PixelPoint RestBox(int index);
// a moved by b.
PixelPoint Plus(PixelPoint a, PixelPoint b);
// Straight-line distance between two boxes' corners, pixels.
double Distance(PixelPoint a, PixelPoint b);

// Whether the 3x3 patch at the centre of a bead sprite with its corner at `box` is bead coloured.
bool BeadVisibleIn(const Image& image, PixelPoint box);
// The same for a sprite placed at (left, top) in twips.
bool BeadVisibleAt(const Image& image, float left, float top);

// The box of every bead whose centre shows in `image`. The glass is a shaded disc, so a box off by a pixel
// matches only a small share of the picture, while a bead's own box matches all of it but the thin slivers
// its neighbours overlap; a box is taken when most of its visible picture pixels match exactly.
std::vector<PixelPoint> FindBeads(const Image& image, const BeadPicture& picture);

// The found box nearest to `expected` if it lies within `slack` pixels of it on both axes.
std::optional<PixelPoint> FindBeadNear(const std::vector<PixelPoint>& found, PixelPoint expected, int slack);

// "(x, y)" for failure messages; a list prints every box.
std::string Describe(PixelPoint point);
std::string Describe(const std::vector<PixelPoint>& points);

}  // namespace korvelin::e2e
