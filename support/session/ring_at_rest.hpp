// The window the beads stand in and where the sweep leaves them, in the pixels a screenshot shows.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "bead_finder.hpp"
#include "constants.hpp"
#include "form1_description.hpp"
#include "rest_ring.hpp"
#include "window_description.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {

// The client area as the program opens it, pixels.
inline const int ClientWidth = PixelsOf(static_cast<float>(Form1ClientWidth));
inline const int ClientHeight = PixelsOf(static_cast<float>(Form1ClientHeight));

struct RestPlace {
    int index;
    float left;  // twips
    float top;   // twips
};

// A tight ring in the middle of the window, by bead index, as the ring library's own sweep leaves it.
inline const std::array<RestPlace, BeadCount>& RestPlaces() {
    static const std::array<RestPlace, BeadCount> places = [] {
        std::array<RestPlace, BeadCount> rest{};
        for (std::int32_t k = 0; k < BeadCount; ++k) {
            const Sprite& bead = testing::RestRing()(k);
            rest[static_cast<std::size_t>(k)] = RestPlace{k, bead.Left(), bead.Top()};
        }
        return rest;
    }();
    return places;
}

inline bool AllBeadsAtRest(const Image& shot) {
    return std::all_of(RestPlaces().begin(), RestPlaces().end(),
                       [&shot](const RestPlace& p) { return BeadVisibleAt(shot, p.left, p.top); });
}

}  // namespace korvelin::e2e
