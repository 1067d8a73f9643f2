// The relaxation sweep: each bead steps toward its neighbours' midpoint unless that place is taken.
#include "sweep.hpp"

#include "places.hpp"
#include "ring.hpp"

namespace korvelin {
namespace {

// The place a pull sends a bead to on one axis, in whole twips.
std::int32_t StepTo(double pull, double place) { return RoundToInt32(Finite(pull / RelaxDivisor + place)); }

// A whole-twip place as the sprite will hold it: single precision rounds places beyond 2^24.
double Held(std::int32_t place) { return static_cast<float>(place); }

// Moves bead n's sprite and keeps the copy of the places in step with it.
void Place(SpriteStore& Image1, RingPlaces& places, std::int32_t n, std::int32_t left, std::int32_t top) {
    Sprite& bead = Image1(n);
    bead.Move(static_cast<float>(left), top);
    places.left[static_cast<std::size_t>(n)] = bead.Left();
    places.top[static_cast<std::size_t>(n)] = bead.Top();
}

StepOutcome Step(SpriteStore& Image1, RingPlaces& places, std::int32_t n) {
    const auto& left = places.left;
    const auto& top = places.top;
    const auto own = static_cast<std::size_t>(n);
    std::int32_t PullX = 0;
    std::int32_t PullY = 0;
    for (std::int32_t d = 1; d <= NeighbourReach; d = CheckedAdd(d, 1)) {
        auto before = static_cast<std::size_t>(PreCount(CheckedSub(n, d)));
        auto after = static_cast<std::size_t>(PreCount(CheckedAdd(d, n)));
        PullX = RoundToInt32(Finite(((left[after] + left[before]) - 2.0 * left[own]) + PullX));
        before = static_cast<std::size_t>(PreCount(CheckedSub(n, d)));
        after = static_cast<std::size_t>(PreCount(CheckedAdd(d, n)));
        PullY = RoundToInt32(Finite(((top[after] + top[before]) - 2.0 * top[own]) + PullY));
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

StepOutcome StepBead(SpriteStore& Image1, std::int32_t n) {
    // Only a bead that exists takes a step.
    static_cast<void>(Image1(n));
    RingPlaces places = RingPlaces::ReadFrom(Image1);
    return Step(Image1, places, n);
}

void MoveObjects(SpriteStore& Image1, std::int32_t DragIndexNo) {
    RingPlaces places = RingPlaces::ReadFrom(Image1);
    for (std::int32_t n = 0; n <= LastBead; n = CheckedAdd(n, 1)) {
        if (n != DragIndexNo) {
            static_cast<void>(Step(Image1, places, n));
        }
    }
}

}  // namespace korvelin
