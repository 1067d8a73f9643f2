// The yardstick: the sweep written straight from its steps, reading every place through the sprites.
#include "plain_sweep.hpp"

#include "constants.hpp"
#include "ring.hpp"
#include "sweep.hpp"

namespace korvelin {
namespace {

// Places are widened exactly to double before any arithmetic on them.
double LeftOf(const SpriteStore& Image1, std::int32_t k) { return static_cast<double>(Image1(k).Left()); }
double TopOf(const SpriteStore& Image1, std::int32_t k) { return static_cast<double>(Image1(k).Top()); }

// Twice the offset from bead n to its neighbours' midpoint, added to pull, on one axis.
template <typename Axis>
std::int32_t AddPull(const SpriteStore& Image1, std::int32_t n, std::int32_t d, std::int32_t pull, Axis axisOf) {
    const std::int32_t before = PreCount(CheckedSub(n, d));
    const double placeBefore = axisOf(Image1, before);
    const std::int32_t after = PreCount(CheckedAdd(d, n));
    const double placeAfter = axisOf(Image1, after);
    const double placeOwn = axisOf(Image1, n);
    return RoundToInt32(Finite(((placeAfter + placeBefore) - 2.0 * placeOwn) + pull));
}

// The contact test, reading each sprite's place in index order until the first hit.
std::int32_t PlainObjectsPreInpoint(const SpriteStore& Image1, double X, double Y, std::int32_t MyObjectIndexNo) {
    for (std::int32_t i = 0; i <= LastBead; ++i) {
        if (i == MyObjectIndexNo) {
            continue;
        }
        const Sprite& bead = Image1(i);
        const double dx = Finite(X - static_cast<double>(bead.Left()));
        const double dy = Finite(Y - static_cast<double>(bead.Top()));
        if (Finite(dx * dx + dy * dy) < ContactDistanceSquared) {
            return i;
        }
    }
    return NoBead;
}

// A whole-twip place as the sprite will hold it: single precision rounds places beyond 2^24.
double Held(std::int32_t place) { return static_cast<float>(place); }

// The place a pull sends bead n to on one axis, in whole twips.
std::int32_t StepTo(double pull, double place) { return RoundToInt32(Finite(pull / RelaxDivisor + place)); }

// One bead's step, every place read afresh from its sprite.
StepOutcome PlainStepBead(SpriteStore& Image1, std::int32_t n) {
    std::int32_t PullX = 0;
    std::int32_t PullY = 0;
    for (std::int32_t d = 1; d <= NeighbourReach; d = CheckedAdd(d, 1)) {
        PullX = AddPull(Image1, n, d, PullX, LeftOf);
        PullY = AddPull(Image1, n, d, PullY, TopOf);
    }

    std::int32_t NewLeft = StepTo(PullX, LeftOf(Image1, n));
    std::int32_t NewTop = StepTo(PullY, TopOf(Image1, n));
    const std::int32_t HitIndex = PlainObjectsPreInpoint(Image1, Held(NewLeft), Held(NewTop), n);
    if (HitIndex == NoBead) {
        Image1(n).MoveToWholeTop(static_cast<float>(NewLeft), NewTop);
        return StepOutcome::Free;
    }

    // Slide along bead HitIndex: the part of the pull along the gap is scaled by
    // 1 - |gap|^2 / ContactDistance^2, the part across it is kept.
    const std::int32_t GapX = RoundToInt32(Finite(LeftOf(Image1, HitIndex) - LeftOf(Image1, n)));
    const std::int32_t GapY = RoundToInt32(Finite(TopOf(Image1, HitIndex) - TopOf(Image1, n)));
    const std::int32_t along = CheckedAdd(CheckedMul(GapX, PullX), CheckedMul(GapY, PullY));
    const double Slide = Finite(static_cast<double>(along) / ContactDistanceSquared);
    NewLeft = StepTo(Finite(PullX - GapX * Slide), LeftOf(Image1, n));
    NewTop = StepTo(Finite(PullY - GapY * Slide), TopOf(Image1, n));
    if (PlainObjectsPreInpoint(Image1, Held(NewLeft), Held(NewTop), n) != NoBead) {
        return StepOutcome::Refused;
    }
    Image1(n).MoveToWholeTop(static_cast<float>(NewLeft), NewTop);
    return StepOutcome::Slid;
}

}  // namespace

void PlainMoveObjects(SpriteStore& Image1, std::int32_t DragIndexNo) {
    for (std::int32_t n = 0; n <= LastBead; n = CheckedAdd(n, 1)) {
        if (n != DragIndexNo) {
            static_cast<void>(PlainStepBead(Image1, n));
        }
    }
}

}  // namespace korvelin
