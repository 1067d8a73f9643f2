// Where the sweep leaves the beads, from their starting places with nobody touching them.
#pragma once

#include <array>

#include "layout.hpp"

namespace korvelin::testing {

/// The rest places by bead index, twips: a closed chain of touching beads mid-window.
inline constexpr std::array<BeadPlace, BeadCount> RestLayout{{
    {4146, 3373},
    {4495, 3105},
    {4908, 2953},
    {5348, 2934},
    {5782, 3007},
    {6184, 3186},
    {6552, 3428},
    {6659, 3855},
    {6289, 4096},
    {5887, 4275},
    {5449, 4320},
    {5012, 4231},
    {4604, 4066},
    {4253, 3800},
}};

}  // namespace korvelin::testing
