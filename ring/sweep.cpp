// The relaxation sweep: each bead steps toward its neighbours' midpoint unless that place is taken.
#include "sweep.hpp"

#include <bit>
#include <optional>
#include <utility>

#include "places.hpp"
#include "ring.hpp"
#include "sweep_width.hpp"
#include "whole_twip_arithmetic.hpp"
#include "whole_twips.hpp"
#if KORVELIN_WIDE_SWEEP
#include "wide_contacts.hpp"
#endif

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
    /// Beads whose refusal is known: from the last sweep while usable, and as this one finds them.
    std::uint32_t refused;

    SweepRecall(SweepMemory& last, const SpriteStore& Image1)
        : memory(last), usable(BelongsTo(last, Image1)), refused(usable ? last.refused_ : 0) {
        // Forgotten until this sweep has stepped every bead in whole twips.
        memory.store_ = nullptr;
    }

    const Refusal& Of(std::int32_t n) const { return memory.refusals_[static_cast<std::size_t>(n)]; }

    /// Bead n's step was refused as refusal tells.
    void Remember(std::int32_t n, const Refusal& refusal) {
        memory.refusals_[static_cast<std::size_t>(n)] = refusal;
        refused |= std::uint32_t{1} << n;
    }

    /// Bead n's step leaves no refusal the memory keeps: taken, not taken, or refused with its
    /// slid place beyond the reach.
    void Forget(std::int32_t n) { refused &= ~(std::uint32_t{1} << n); }

    /// Bead n stepped, to another place when changed.
    [[gnu::always_inline]] void Stepped(std::int32_t n, bool changed) {
        Forget(n);
        if (changed) {
            moved |= std::uint32_t{1} << n;
        }
    }

    /// Whether the memory belongs to this store as it is now.
    static bool BelongsTo(const SweepMemory& last, const SpriteStore& Image1) {
        return last.store_ == &Image1 && last.changes_ == Image1.Changes();
    }

    /// Whether the memory belongs to this store as it is now and holds some refused step to take.
    static bool HasRefusalsFor(const SweepMemory& last, const SpriteStore& Image1) {
        return last.refused_ != 0 && BelongsTo(last, Image1);
    }

    /// The places the last sweep left, where this one works.
    WholeTwipRing& Ring() { return memory.ring_; }

    // Bead n's refusal in the last sweep when its step can only be refused again, as long as the
    // beads that moved since, which it leaves in movedSince, touch its two tested places as they
    // did; null when the step must be worked out.
    template <std::int32_t n>
    [[gnu::always_inline]] const Refusal* Standing(std::uint32_t& movedSince) const {
        constexpr std::uint32_t Own = std::uint32_t{1} << n;
        if ((refused & Own) == 0) {
            return nullptr;
        }
        const Refusal& refusal = Of(n);
        // Moved since bead n's last step: later beads in the last sweep, earlier ones in this.
        constexpr std::uint32_t Earlier = Own - 1;
        movedSince = (memory.moved_ & ~Earlier & ~Own) | (moved & Earlier);
        const std::uint32_t inputs = Own | (std::uint32_t{1} << BeadBefore(n)) | (std::uint32_t{1} << BeadAfter(n)) |
                                     (std::uint32_t{1} << refusal.hit);
        return (movedSince & inputs) == 0 ? &refusal : nullptr;
    }

    void Finish(const SpriteStore& Image1) {
        memory.store_ = &Image1;
        memory.changes_ = Image1.Changes();
        memory.moved_ = moved;
        memory.refused_ = refused;
    }
};

namespace {

// Where bead n's step proposes to go with every bead before it where the ring has it; nothing
// meaningful past the last bead.
template <std::int32_t n>
[[gnu::always_inline]] inline WholeTwipRing::Place ProposedFromRing(const WholeTwipRing& ring) {
    if constexpr (n > LastBead) {
        return WholeTwipRing::Place{};
    } else {
        return ring.template Proposed<n, BeadBefore(n), BeadAfter(n)>();
    }
}

// Where bead n's step proposes to go when the bead before it goes to before.
template <std::int32_t n>
[[gnu::always_inline]] inline WholeTwipRing::Place ProposedAfter(const WholeTwipRing& ring,
                                                                 WholeTwipRing::Place before) {
    if constexpr (n > LastBead) {
        return before;
    } else {
        return ring.template ProposedAfter<n, BeadAfter(n)>(before);
    }
}

}  // namespace

// The copy of the steps for every processor: SSE2 where it has it, plain integers where not.
namespace narrow {
namespace {

[[gnu::always_inline]] inline std::uint32_t ContactsOf(const WholeTwipRing& ring, WholeTwipRing::Place place,
                                                       std::int32_t n) {
    return ring.Contacts(place, n);
}

[[gnu::always_inline]] inline bool TouchedAsBefore(const WholeTwipRing& ring, const WholeTwipRing::Place& first,
                                                   std::uint32_t firstContacts, const WholeTwipRing::Place& second,
                                                   std::uint32_t secondContacts, std::uint32_t among) {
    return ring.TouchedAsBefore(first, firstContacts, second, secondContacts, among);
}

template <std::int32_t n>
[[gnu::always_inline]] inline void SetPlace(WholeTwipRing& ring, WholeTwipRing::Place place) {
    ring.template Set<n>(place);
}

#include "whole_twip_steps.inc"

}  // namespace
}  // namespace narrow

#if KORVELIN_WIDE_SWEEP
// The copy for processors with AVX2, every function of it built for them.
#pragma GCC push_options
#pragma GCC target("avx2")
namespace wide {
namespace {

[[gnu::always_inline]] inline std::uint32_t ContactsOf(const WholeTwipRing& ring, WholeTwipRing::Place place,
                                                       std::int32_t n) {
    return WideContacts::Contacts(ring, place, n);
}

[[gnu::always_inline]] inline bool TouchedAsBefore(const WholeTwipRing& ring, const WholeTwipRing::Place& first,
                                                   std::uint32_t firstContacts, const WholeTwipRing::Place& second,
                                                   std::uint32_t secondContacts, std::uint32_t among) {
    return WideContacts::TouchedAsBefore(ring, first, firstContacts, second, secondContacts, among);
}

template <std::int32_t n>
[[gnu::always_inline]] inline void SetPlace(WholeTwipRing& ring, WholeTwipRing::Place place) {
    WideContacts::Set<n>(ring, place);
}

#include "whole_twip_steps.inc"

}  // namespace
}  // namespace wide
#pragma GCC pop_options
#endif

namespace {

// The whole-twip steps in the copy chosen for this processor.
template <bool Remembering>
std::int32_t WholeTwipStepsOfWidth(SpriteStore& Image1, std::int32_t DragIndexNo, SweepMemory* memory) {
#if KORVELIN_WIDE_SWEEP
    if (SweepWidthInUse() == SweepWidth::Wide) {
        return wide::WholeTwipSteps<Remembering>(Image1, DragIndexNo, memory);
    }
#endif
    return narrow::WholeTwipSteps<Remembering>(Image1, DragIndexNo, memory);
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
    StepFrom(Image1, DragIndexNo, WholeTwipStepsOfWidth<false>(Image1, DragIndexNo, nullptr));
}

void MoveObjects(SpriteStore& Image1, std::int32_t DragIndexNo, SweepMemory& memory) {
    StepFrom(Image1, DragIndexNo, WholeTwipStepsOfWidth<true>(Image1, DragIndexNo, &memory));
}

}  // namespace korvelin
