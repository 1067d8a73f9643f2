// Pictures between scales: a screenshot at a whole scale read back at 96 dpi, and a nearest-neighbour enlargement.
#pragma once

#include <cstddef>

#include "x_session.hpp"

namespace korvelin::e2e {

// Every pixel at 96 dpi of a picture taken at `scale`: the top-left screen pixel of each scale x scale block.
inline Image AtBaseScale(const Image& shot, int scale) {
    Image base;
    base.width = shot.width / scale;
    base.height = shot.height / scale;
    base.rgb.reserve(static_cast<std::size_t>(base.width) * static_cast<std::size_t>(base.height) * 3);
    for (int y = 0; y < base.height; ++y) {
        for (int x = 0; x < base.width; ++x) {
            const Rgb p = shot.At(x * scale, y * scale);
            base.rgb.insert(base.rgb.end(), {p.r, p.g, p.b});
        }
    }
    return base;
}

// Each pixel made scale x scale pixels: what a nearest-neighbour enlargement gives.
inline Image Enlarged(const Image& picture, int scale) {
    Image large;
    large.width = picture.width * scale;
    large.height = picture.height * scale;
    large.rgb.reserve(static_cast<std::size_t>(large.width) * static_cast<std::size_t>(large.height) * 3);
    for (int y = 0; y < large.height; ++y) {
        for (int x = 0; x < large.width; ++x) {
            const Rgb p = picture.At(x / scale, y / scale);
            large.rgb.insert(large.rgb.end(), {p.r, p.g, p.b});
        }
    }
    return large;
}

}  // namespace korvelin::e2e
