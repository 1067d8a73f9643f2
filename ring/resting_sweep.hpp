// The sweep as the run loop calls it: skipped while it could only repeat a sweep that moved nothing.
#pragma once

#include <cstdint>

#include "sweep.hpp"
#include "sprites.hpp"

namespace korvelin {

/// A sweep depends on the places and the hold alone. Once a sweep has moved no bead,
/// every further sweep from the same places with the same hold moves none either, so
/// it is skipped until a sprite moves or the hold changes. The places come out bit for
/// bit as if every sweep had run, like a physics engine putting resting bodies to sleep.
class RestingSweep {
public:
    void MoveObjects(SpriteStore& Image1, std::int32_t DragIndexNo) {
        if (atRest_ && DragIndexNo == restingHold_ && Image1.SamePlacesAs(restingPlaces_)) {
            return;
        }
        const SpriteStore before = Image1;
        korvelin::MoveObjects(Image1, DragIndexNo);
        atRest_ = Image1.SamePlacesAs(before);
        if (atRest_) {
            restingPlaces_ = before;
            restingHold_ = DragIndexNo;
        }
    }

private:
    bool atRest_ = false;
    std::int32_t restingHold_ = 0;
    SpriteStore restingPlaces_;
};

}  // namespace korvelin
