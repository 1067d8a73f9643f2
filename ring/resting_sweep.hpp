// The sweep as the run loop calls it: skipped while it could only repeat a sweep that moved nothing, replayed while
// its course repeats.
#pragma once

#include <cstdint>

#include "repeating_course.hpp"
#include "sprites.hpp"
#include "sweep.hpp"

namespace korvelin {

/// A sweep depends on the places and the hold alone. Once a sweep has moved no bead,
/// every further sweep from the same places with the same hold moves none either, so
/// it is skipped until a sprite moves or the hold changes. The places come out bit for
/// bit as if every sweep had run, like a physics engine putting resting bodies to sleep.
/// A sprite that moves is told by the store's count of changes, not by comparing places.
/// A course that comes round to the same places every few sweeps is replayed from memory
/// (RepeatingCourse) while it does.
class RestingSweep {
public:
    void MoveObjects(SpriteStore& Image1, std::int32_t DragIndexNo) {
        if (restingStore_ == &Image1 && DragIndexNo == restingHold_ && Image1.Changes() == restingChanges_) {
            return;
        }
        restingStore_ = nullptr;
        if (course_.Replay(Image1, DragIndexNo)) {
            // The steps remembered are from a sweep before the places replayed.
            memory_.Forget();
            return;
        }
        course_.Before(Image1, DragIndexNo);
        const std::uint64_t before = Image1.Changes();
        korvelin::MoveObjects(Image1, DragIndexNo, memory_);
        course_.After(Image1);
        if (Image1.Changes() == before) {
            restingStore_ = &Image1;
            restingHold_ = DragIndexNo;
            restingChanges_ = before;
        }
    }

    /// Sweeps in the period of the course being replayed; 0 while none is.
    [[nodiscard]] std::int32_t RepeatingPeriod() const { return course_.Period(); }

private:
    /// The store whose last sweep moved nothing, with the hold and count of changes it had;
    /// none while the ring is moving.
    const SpriteStore* restingStore_ = nullptr;
    std::int32_t restingHold_ = 0;
    std::uint64_t restingChanges_ = 0;
    /// The steps of the last sweep, for those that could only be refused again.
    SweepMemory memory_;
    /// The places of the last sweeps, for a course that repeats.
    RepeatingCourse course_;
};

}  // namespace korvelin
