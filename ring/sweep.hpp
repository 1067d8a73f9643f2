// One relaxation sweep over the ring.
#pragma once

#include <array>
#include <cstdint>

#include "constants.hpp"
#include "sprites.hpp"
#include "whole_twips.hpp"

namespace korvelin {

/// How one bead's step ended.
enum class StepOutcome {
    /// The proposed place was free and the bead was moved there.
    Free,
    /// The proposed place touched a bead; the step slid along it to a free place.
    Slid,
    /// Even the slid place touched a bead; the bead stayed where it stood.
    Refused,
};

/// Bead n's step: a fifteenth of the way toward its neighbours' midpoint, in whole twips,
/// slid along the lowest-index bead it would touch.
StepOutcome StepBead(SpriteStore& Image1, std::int32_t n);

/// What a sweep over whole-twip places remembers for the next sweep over the same store: the
/// steps that ended refused with both places they tested within the reach, those places and
/// which beads touched them, the beads that moved, and the places it left, which the next
/// sweep takes instead of reading them again. A refused step is refused again while its own place, its neighbours'
/// places and the bead it slid along stay, and every bead that moved since touches the tested places as before; it is
/// then taken as refused without being worked out again.
class SweepMemory {
public:
    /// Forgets everything: the next sweep works out every step.
    void Forget() { store_ = nullptr; }

private:
    friend struct SweepRecall;

    struct Refusal {
        // The two places tested, both within WholeTwipReach, as the ring keeps places.
        WholeTwipRing::Place proposed{};
        WholeTwipRing::Place slid{};
        std::int32_t hit = 0;
        std::uint32_t proposedContacts = 0;
        std::uint32_t slidContacts = 0;
    };

    /// The store as the last remembering sweep left it, and its count of changes then.
    const SpriteStore* store_ = nullptr;
    std::uint64_t changes_ = 0;
    /// The beads whose places that sweep changed, a bit each.
    std::uint32_t moved_ = 0;
    /// The beads whose refusal below that sweep left to be taken, a bit each.
    std::uint32_t refused_ = 0;
    std::array<Refusal, BeadCount> refusals_{};
    /// The places as that sweep left them, in whole twips.
    WholeTwipRing ring_;
};

/// Steps every bead but DragIndexNo, in index order, a fifteenth of the way toward the
/// midpoint of its ring neighbours, sliding along a bead it would touch and staying put
/// when even the slid place is taken. Each step sees the places taken before it.
void MoveObjects(SpriteStore& Image1, std::int32_t DragIndexNo);

/// The same sweep, bit for bit, taking as refused the steps that memory shows could only be
/// refused again, and remembering this sweep's for the next.
void MoveObjects(SpriteStore& Image1, std::int32_t DragIndexNo, SweepMemory& memory);

}  // namespace korvelin
