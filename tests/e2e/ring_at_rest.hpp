// Where the sweep leaves the beads when nobody touches them, and the window they stand in.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "rest_layout.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {

inline constexpr int ClientWidth = 739;
inline constexpr int ClientHeight = 510;

struct BeadPlace {
    int index;
    int left;  // twips
    int top;   // twips
};

// A tight ring in the middle of the window, by bead index.
inline constexpr std::array<BeadPlace, testing::RestLayout.size()> RestPlaces = [] {
    std::array<BeadPlace, testing::RestLayout.size()> places{};
    for (std::size_t k = 0; k < places.size(); ++k) {
        places[k] = {static_cast<int>(k), testing::RestLayout[k].left, testing::RestLayout[k].top};
    }
    return places;
}();

inline bool AllBeadsAtRest(const Image& shot) {
    return std::all_of(std::begin(RestPlaces), std::end(RestPlaces),
                       [&shot](const BeadPlace& p) { return BeadVisibleAt(shot, p.left, p.top); });
}

}  // namespace korvelin::e2e
