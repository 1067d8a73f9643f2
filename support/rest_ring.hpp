// Where the sweep leaves the beads when nobody touches them, worked out by the ring itself.
#pragma once

#include <cstdint>

#include "constants.hpp"
#include "layout.hpp"
#include "sprites.hpp"
#include "sweep.hpp"

namespace korvelin::testing {

/// The ring at rest, and how it got there.
struct RestCourse {
    /// The places once a sweep moves nothing any more.
    SpriteStore places;
    /// How many sweeps from the starting ring moved some bead before it rested.
    std::int32_t movingSweeps = 0;
};

/// Sweeps the starting ring with no hold until a sweep moves nothing. The sweep test holds
/// this course to its known figures; everything else takes the rest places from here.
[[nodiscard]] inline const RestCourse& SweepToRest() {
    static const RestCourse course = [] {
        RestCourse rest{CreateBeadSprites(), 0};
        for (;;) {
            const SpriteStore before = rest.places;
            MoveObjects(rest.places, NoBead);
            if (rest.places.SamePlacesAs(before)) {
                return rest;
            }
            ++rest.movingSweeps;
        }
    }();
    return course;
}

/// The rest places, by bead index.
[[nodiscard]] inline const SpriteStore& RestRing() { return SweepToRest().places; }

}  // namespace korvelin::testing
