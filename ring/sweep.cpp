// The relaxation sweep: each bead steps toward its neighbours' midpoint unless that place is taken.
#include "sweep.hpp"

#include <bit>
#include <optional>
#include <utility>

#include "places.hpp"
#include "ring.hpp"
#include "whole_twips.hpp"

namespace korvelin {
namespace {

// The place a pull sends a bead to on one axis, in whole twips.
std::int32_t StepTo(double pull, double place) { return RoundToInt32(Finite(pull / RelaxDivisor + place)); }

// A whole-twip place as the sprite will hold it: single precision rounds places beyond 2^24.
double Held(std::int32_t place) { return static_cast<float>(place); }

// The ring neighbours of bead n.
struct Neighbours {
    std::size_t before;
    std::size_t after;
};

Neighbours NeighboursOf(std::int32_t n, std::int32_t d) {
    return {static_cast<std::size_t>(PreCount(CheckedSub(n, d))),
            static_cast<std::size_t>(PreCount(CheckedAdd(d, n)))};
}

// Moves bead n's sprite and keeps the copy of the places in step with it.
void Place(SpriteStore& Image1, RingPlaces& places, std::int32_t n, std::int32_t left, std::int32_t top) {
    MovableSprite bead = Image1(n);
    bead.MoveToWholeTop(static_cast<float>(left), top);
    places.left[static_cast<std::size_t>(n)] = bead.Left();
    places.top[static_cast<std::size_t>(n)] = bead.Top();
}

// Bead n's step over places of any size, every expression checked.
StepOutcome Step(SpriteStore& Image1, RingPlaces& places, std::int32_t n) {
    const auto& left = places.left;
    const auto& top = places.top;
    const auto own = static_cast<std::size_t>(n);
    std::int32_t PullX = 0;
    std::int32_t PullY = 0;
    for (std::int32_t d = 1; d <= NeighbourReach; d = CheckedAdd(d, 1)) {
        const Neighbours ring = NeighboursOf(n, d);
        PullX = RoundToInt32(Finite(((left[ring.after] + left[ring.before]) - 2.0 * left[own]) + PullX));
        PullY = RoundToInt32(Finite(((top[ring.after] + top[ring.before]) - 2.0 * top[own]) + PullY));
    }

    std::int32_t NewLeft = StepTo(PullX, left[own]);
    std::int32_t NewTop = StepTo(PullY, top[own]);
    const std::int32_t HitIndex = FirstContact(places, Held(NewLeft), Held(NewTop), n);
    if (HitIndex == NoBead) {
        Place(Image1, places, n, NewLeft, NewTop);
        return StepOutcome::Free;
    }

    // Slide along bead HitIndex: the part of the pull along the gap is scaled by
    // 1 - |gap|^2 / ContactDistance^2, the part across it is kept.
    const auto hit = static_cast<std::size_t>(HitIndex);
    const std::int32_t GapX = RoundToInt32(Finite(left[hit] - left[own]));
    const std::int32_t GapY = RoundToInt32(Finite(top[hit] - top[own]));
    const std::int32_t along = CheckedAdd(CheckedMul(GapX, PullX), CheckedMul(GapY, PullY));
    const double Slide = Finite(static_cast<double>(along) / ContactDistanceSquared);
    NewLeft = StepTo(Finite(PullX - GapX * Slide), left[own]);
    NewTop = StepTo(Finite(PullY - GapY * Slide), top[own]);
    if (FirstContact(places, Held(NewLeft), Held(NewTop), n) != NoBead) {
        return StepOutcome::Refused;
    }
    Place(Image1, places, n, NewLeft, NewTop);
    return StepOutcome::Slid;
}

}  // namespace

// The memory of the last sweep as one sweep over whole-twip places uses and renews it.
struct SweepRecall {
    using Refusal = SweepMemory::Refusal;

    SweepMemory& memory;
    /// Whether the memory belongs to this store as it is now.
    bool usable;
    /// Beads whose places changed in this sweep so far.
    std::uint32_t moved = 0;

    SweepRecall(SweepMemory& last, const SpriteStore& Image1)
        : memory(last), usable(last.store_ == &Image1 && last.changes_ == Image1.Changes()) {
        // Forgotten until this sweep has stepped every bead in whole twips.
        memory.store_ = nullptr;
    }

    Refusal& Of(std::int32_t n) { return memory.refusals_[static_cast<std::size_t>(n)]; }

    /// The places the last sweep left, where this one works.
    WholeTwipRing& Ring() { return memory.ring_; }

    // Whether bead n's step can only be refused again as last time, by what moved since.
    template <std::int32_t n, std::int32_t before, std::int32_t after>
    [[gnu::always_inline]] bool RefusedAgain(const WholeTwipRing& ring) {
        const Refusal& refusal = Of(n);
        if (!usable || !refusal.known) {
            return false;
        }
        // Moved since bead n's last step: later beads in the last sweep, earlier ones in this.
        constexpr std::uint32_t Earlier = (std::uint32_t{1} << n) - 1;
        const std::uint32_t since = (memory.moved_ & ~Earlier & ~(std::uint32_t{1} << n)) | (moved & Earlier);
        if (since == 0) {
            return true;
        }
        const std::uint32_t inputs = (std::uint32_t{1} << n) | (std::uint32_t{1} << before) |
                                     (std::uint32_t{1} << after) | (std::uint32_t{1} << refusal.hit);
        if ((since & inputs) != 0) {
            return false;
        }
        // Only the beads that moved since can touch the two tested places otherwise than they did, and in a
        // sweep of a ring near rest they are one or two: each is tested alone.
        for (std::uint32_t left = since; left != 0; left &= left - 1) {
            const std::int32_t k = std::countr_zero(left);
            const std::uint32_t bit = std::uint32_t{1} << k;
            if (ring.Touches(k, refusal.proposedLeft, refusal.proposedTop) !=
                    ((refusal.proposedContacts & bit) != 0) ||
                ring.Touches(k, refusal.slidLeft, refusal.slidTop) != ((refusal.slidContacts & bit) != 0)) {
                return false;
            }
        }
        return true;
    }

    void Finish(const SpriteStore& Image1) {
        memory.store_ = &Image1;
        memory.changes_ = Image1.Changes();
        memory.moved_ = moved;
    }
};

namespace {

// Bead n's step when every place is a whole twip within WholeTwipReach: the same step as
// above, in which no expression can fail. False when the bead moved beyond the reach, so
// that the steps after it must take places of any size.
// Inlined into the sweep, so that the places a step gives stay in registers for the next.
// Remembering, it takes and keeps the refusals in recall; otherwise recall is null. Unless
// AnyHeld, no bead is held and DragIndexNo is not looked at. The steps move the ring's places
// only; the sprites take them when the steps end.
// Bead n's step when its proposed place touches a bead: the slide along the first of them, and
// the step refused when even the slid place touches one.
template <bool Remembering, std::int32_t n>
[[gnu::always_inline]] inline bool SlideInWholeTwips(WholeTwipRing& ring, SweepRecall* recall,
                                                     WholeTwipRing::Place proposed, std::uint32_t proposedContacts) {
    constexpr std::int32_t before = n == 0 ? LastBead : n - 1;
    constexpr std::int32_t after = n == LastBead ? 0 : n + 1;
    const std::int32_t left = ring.Left(n);
    const std::int32_t top = ring.Top(n);
    const std::int32_t NewLeft = WholeTwipRing::LeftOf(proposed);
    const std::int32_t NewTop = WholeTwipRing::TopOf(proposed);
    const std::int32_t PullX = (ring.Left(after) + ring.Left(before)) - 2 * left;
    const std::int32_t PullY = (ring.Top(after) + ring.Top(before)) - 2 * top;
    const std::int32_t HitIndex = std::countr_zero(proposedContacts);
    const std::int32_t GapX = ring.Left(HitIndex) - left;
    const std::int32_t GapY = ring.Top(HitIndex) - top;
    const std::int32_t along = GapX * PullX + GapY * PullY;
    // Only a place ending in exactly half a twip needs the double-precision expression.
    const auto slidTo = [along](std::int32_t pull, std::int32_t gap, std::int32_t place) {
        if (const std::optional<std::int32_t> slid = WholeTwipSlide(pull, gap, along, place)) [[likely]] {
            return *slid;
        }
        const double Slide = static_cast<double>(along) / ContactDistanceSquared;
        return StepTo(pull - gap * Slide, place);
    };
    const std::int32_t SlidLeft = slidTo(PullX, GapX, left);
    const std::int32_t SlidTop = slidTo(PullY, GapY, top);
    const std::uint32_t slidContacts = ring.Contacts(SlidLeft, SlidTop, n);
    if (slidContacts != 0) {
        if constexpr (Remembering) {
            recall->Of(n) = {true, HitIndex, NewLeft, NewTop, SlidLeft, SlidTop, proposedContacts, slidContacts};
        }
        return true;
    }
    if (!WithinWholeTwipReach(SlidLeft, SlidTop)) [[unlikely]] {
        ring.SetBeyondReach(n, SlidLeft, SlidTop);
        return false;
    }
    if constexpr (Remembering) {
        recall->Of(n).known = false;
        if (SlidLeft != left || SlidTop != top) {
            recall->moved |= std::uint32_t{1} << n;
        }
    }
    ring.template Set<n>(SlidLeft, SlidTop);
    return true;
}

// Where the next step proposes to go, when the step before it worked that out.
struct NextProposal {
    WholeTwipRing::Place place;
    bool known = false;
};

// Bead n's step, taking the place it proposes from next when the step before worked it out, and
// leaving there bead n + 1's when this step works it out.
template <bool Remembering, bool AnyHeld, std::int32_t n>
[[gnu::always_inline]] inline bool StepInWholeTwips(WholeTwipRing& ring, std::int32_t DragIndexNo, SweepRecall* recall,
                                                    NextProposal& next) {
    constexpr std::int32_t before = n == 0 ? LastBead : n - 1;
    constexpr std::int32_t after = n == LastBead ? 0 : n + 1;
    if (AnyHeld && n == DragIndexNo) {
        if constexpr (Remembering) {
            recall->Of(n).known = false;
        }
        next.known = false;
        return true;
    }
    if constexpr (Remembering) {
        if (recall->RefusedAgain<n, before, after>(ring)) {
            next.known = false;
            return true;
        }
    }
    const WholeTwipRing::Place proposed = next.known ? next.place : ring.template Proposed<n, before, after>();
    // The next step's proposal as if this one were free, worked out before this one's contact
    // test: where the two wait for the same units, the chain from bead to bead then goes first.
    // A remembering sweep mostly takes steps as refused again, which need no proposal.
    if constexpr (n < LastBead && !Remembering) {
        next = {ring.template ProposedAfter<n + 1, (n + 2 > LastBead ? 0 : n + 2)>(proposed), true};
    }
    const std::uint32_t proposedContacts = ring.Contacts(proposed, n);
    if (proposedContacts == 0) [[likely]] {
        if constexpr (Remembering) {
            recall->Of(n).known = false;
            if (!ring.template At<n>(proposed)) {
                recall->moved |= std::uint32_t{1} << n;
            }
        }
        ring.template Set<n>(proposed);
        return true;
    }
    next.known = false;
    return SlideInWholeTwips<Remembering, n>(ring, recall, proposed, proposedContacts);
}

// Steps beads 0, 1, ... in whole twips while every place is within reach; gives the first
// bead not yet stepped: BeadCount when all were, 0 when the places do not allow it. The
// memory, when there is one, is renewed only by a sweep that stepped every bead here and left
// them all within the reach.
template <bool Remembering, bool AnyHeld, std::int32_t... n>
std::int32_t SweepInWholeTwips(SpriteStore& Image1, std::int32_t DragIndexNo, SweepMemory* memory,
                               std::integer_sequence<std::int32_t, n...> /*beads*/) {
    std::optional<SweepRecall> recall;
    if constexpr (Remembering) {
        recall.emplace(*memory, Image1);
    }
    // A remembering sweep works on the memory's copy of the places, which the last one left as
    // the sprites hold them while the memory is usable: it need not read them again.
    WholeTwipRing local;
    WholeTwipRing& ring = recall ? recall->Ring() : local;
    if (!Image1.Complete() || (!(recall && recall->usable) && !ring.Read(Image1.All()))) {
        return 0;
    }
#if defined(__SSE2__) && defined(__GNUC__)
    // Left alone, GCC keeps the places in the vector registers Read made them in and shuffles
    // each one out for the step that needs it, spilling as it goes; in memory, a step loads its
    // four.
    asm volatile("" : : "r"(&ring) : "memory");
#endif
    SweepRecall* const remembered = recall ? &*recall : nullptr;
    NextProposal proposal;
    std::int32_t next = 0;
    // In index order, each step seeing the ones before it; stops after a bead that left the reach.
    const bool withinReach =
        ((++next, StepInWholeTwips<Remembering, AnyHeld, n>(ring, DragIndexNo, remembered, proposal)) && ...);
    Image1.MoveAll(ring.Singles());
    // Only places all within the reach are the next sweep's to take without reading them.
    if (remembered != nullptr && withinReach) {
        remembered->Finish(Image1);
    }
    return next;
}

// SweepInWholeTwips, in its copy for no bead held when none is: that copy spends no
// register and no test on the held bead.
template <bool Remembering>
std::int32_t WholeTwipSteps(SpriteStore& Image1, std::int32_t DragIndexNo, SweepMemory* memory) {
    constexpr auto beads = std::make_integer_sequence<std::int32_t, BeadCount>();
    return DragIndexNo == NoBead ? SweepInWholeTwips<Remembering, false>(Image1, NoBead, memory, beads)
                                 : SweepInWholeTwips<Remembering, true>(Image1, DragIndexNo, memory, beads);
}

// The steps from bead n on, with places of any size.
void StepFrom(SpriteStore& Image1, std::int32_t DragIndexNo, std::int32_t n) {
    if (n > LastBead) {
        return;
    }
    RingPlaces places = RingPlaces::ReadFrom(Image1);
    for (; n <= LastBead; n = CheckedAdd(n, 1)) {
        if (n != DragIndexNo) {
            static_cast<void>(Step(Image1, places, n));
        }
    }
}

}  // namespace

StepOutcome StepBead(SpriteStore& Image1, std::int32_t n) {
    // Only a bead that exists takes a step.
    static_cast<void>(Image1(n));
    RingPlaces places = RingPlaces::ReadFrom(Image1);
    return Step(Image1, places, n);
}

void MoveObjects(SpriteStore& Image1, std::int32_t DragIndexNo) {
    // Places not all whole twips near the window go to the general steps, from the start
    // or from the bead after the one that left the reach.
    StepFrom(Image1, DragIndexNo, WholeTwipSteps<false>(Image1, DragIndexNo, nullptr));
}

void MoveObjects(SpriteStore& Image1, std::int32_t DragIndexNo, SweepMemory& memory) {
    StepFrom(Image1, DragIndexNo, WholeTwipSteps<true>(Image1, DragIndexNo, &memory));
}

}  // namespace korvelin
