// Where the sweep leaves the beads when nobody touches them, and the window they stand in.
#pragma once

#include <algorithm>
#include <iterator>

#include "x_session.hpp"

namespace korvelin::e2e {

inline constexpr int kClientWidth = 739;
inline constexpr int kClientHeight = 510;

struct BeadPlace {
    int index;
    int left;  // twips
    int top;   // twips
};

// A tight ring in the middle of the window, by bead index.
inline constexpr BeadPlace kRestPlaces[] = {
    {0, 4146, 3373},  {1, 4495, 3105},  {2, 4908, 2953},  {3, 5348, 2934},  {4, 5782, 3007},
    {5, 6184, 3186},  {6, 6552, 3428},  {7, 6659, 3855},  {8, 6289, 4096},  {9, 5887, 4275},
    {10, 5449, 4320}, {11, 5012, 4231}, {12, 4604, 4066}, {13, 4253, 3800},
};

inline bool AllBeadsAtRest(const Image& shot) {
    return std::all_of(std::begin(kRestPlaces), std::end(kRestPlaces),
                       [&shot](const BeadPlace& p) { return BeadVisibleAt(shot, p.left, p.top); });
}

}  // namespace korvelin::e2e
