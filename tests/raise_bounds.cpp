// Range bounds of the sweep step and of pointer routing, worked out apart from the code they judge.
#include "raise_bounds.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include "constants.hpp"
#include "ring.hpp"

namespace korvelin::testing {
namespace {

// Rounding to int32 raises for a value >= 2^31 - 0.5 or < -2^31 - 0.5.
constexpr long double Int32Edge = 2147483648.0L;
// A relative margin well above double's rounding error (2^-53 per operation).
constexpr long double DoubleSlack = 0x1p-48L;
// An absolute margin for the few operations on small values.
constexpr long double TinySlack = 0x1p-20L;

// What rounding to int32 does to a value known as estimate +- error.
RaiseBound Rounding(long double estimate, long double error) {
    const long double magnitude = std::fabs(estimate);
    return {magnitude + error >= Int32Edge - 0.5L, magnitude - error > Int32Edge + 0.5L};
}

struct AxisBound {
    RaiseBound pull;
    RaiseBound freePlace;
    // The pull as worked out here, and how far the code's double result may be from it.
    long double pullValue = 0;
    long double pullError = 0;
    // The largest magnitude the int32 pull can have once it has been rounded.
    long double pullMagnitude = 0;
    long double place = 0;
};

AxisBound Axis(long double before, long double after, long double own) {
    AxisBound axis;
    // The pull is (after + before) - 2 own, in double.
    const long double pull = (after + before) - 2.0L * own;
    const long double pullError = DoubleSlack * (std::fabs(after) + std::fabs(before) + 2.0L * std::fabs(own)) + TinySlack;
    axis.pull = Rounding(pull, pullError);
    axis.pullValue = pull;
    axis.pullError = pullError;
    axis.pullMagnitude = std::fabs(pull) + pullError + 0.5L;
    // The free place is pull / 30 + own, in double, from the rounded pull.
    const long double freePlace = pull / 30.0L + own;
    const long double freeError =
        (pullError + 0.5L) / 30.0L + DoubleSlack * (std::fabs(pull) / 30.0L + std::fabs(own)) + TinySlack;
    axis.freePlace = Rounding(freePlace, freeError);
    axis.place = std::fabs(own);
    return axis;
}

// The bound on a slide from the pulls alone, for when the step's values cannot all be
// settled: a slide is along the lowest-index bead within the contact distance of the free
// place, which is within |pull| / 30 + 1/2 of the bead's own, so each gap component is
// below |pull| / 30 + 441 once rounded.
RaiseBound LooseSlide(const AxisBound& x, const AxisBound& y) {
    const long double gapX = x.pullMagnitude / 30.0L + 442.0L;
    const long double gapY = y.pullMagnitude / 30.0L + 442.0L;
    const long double along = gapX * x.pullMagnitude + gapY * y.pullMagnitude;
    // The slid place moves by (pull - gap * along / ContactDistance^2) / 30.
    const long double slide = along / static_cast<long double>(ContactDistanceSquared);
    const bool may = gapX >= Int32Edge - 1.0L || gapY >= Int32Edge - 1.0L || along >= Int32Edge - 1.0L ||
                     x.place + (x.pullMagnitude + gapX * slide) / 30.0L + 1.0L >= Int32Edge - 0.5L ||
                     y.place + (y.pullMagnitude + gapY * slide) / 30.0L + 1.0L >= Int32Edge - 0.5L;
    return {may, false};
}

// The whole number a value known as estimate +- error rounds to, nearest with ties to
// even as the code rounds; none when the error could change it or it is far out of range.
std::optional<std::int64_t> Settled(long double estimate, long double error) {
    if (!(std::fabs(estimate) < 0x1p40L)) {
        return std::nullopt;
    }
    const long double low = std::rint(estimate - error);
    const long double high = std::rint(estimate + error);
    if (low != high) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(low);
}

bool OutOfInt32(std::int64_t value) { return value < INT32_MIN || value > INT32_MAX; }

struct Corners {
    std::array<long double, BeadCount> left{};
    std::array<long double, BeadCount> top{};
};

// The lowest index but own of a bead strictly within the contact distance of (x, y), BeadCount
// for none; none at all when a squared distance is too close to the contact distance to tell.
std::optional<std::size_t> Touched(const Corners& at, std::size_t own, long double x, long double y) {
    const auto reach = static_cast<long double>(ContactDistanceSquared);
    for (std::size_t i = 0; i < BeadCount; ++i) {
        if (i == own) {
            continue;
        }
        const long double dx = x - at.left[i];
        const long double dy = y - at.top[i];
        const long double squared = dx * dx + dy * dy;
        if (std::fabs(squared - reach) <= DoubleSlack * (squared + reach) + TinySlack) {
            return std::nullopt;
        }
        if (squared < reach) {
            return i;
        }
    }
    return BeadCount;
}

// The slide of bead n's step, where every value on the way to it can be settled: the
// pulls, the free place, the bead it would touch and the gap to it. Then whether a
// product or their sum leaves int32 is exact, and the slid place is bounded as the free one.
std::optional<RaiseBound> SettledSlide(const Corners& at, std::int32_t n, long double pullX, long double pullXError,
                                       long double pullY, long double pullYError) {
    const auto own = static_cast<std::size_t>(n);
    const std::optional<std::int64_t> px = Settled(pullX, pullXError);
    const std::optional<std::int64_t> py = Settled(pullY, pullYError);
    if (!px || !py || OutOfInt32(*px) || OutOfInt32(*py)) {
        return std::nullopt;
    }
    const auto PX = static_cast<long double>(*px);
    const auto PY = static_cast<long double>(*py);
    const std::optional<std::int64_t> freeLeft =
        Settled(PX / 30.0L + at.left[own], DoubleSlack * (std::fabs(PX) / 30.0L + std::fabs(at.left[own])) + TinySlack);
    const std::optional<std::int64_t> freeTop =
        Settled(PY / 30.0L + at.top[own], DoubleSlack * (std::fabs(PY) / 30.0L + std::fabs(at.top[own])) + TinySlack);
    if (!freeLeft || !freeTop || OutOfInt32(*freeLeft) || OutOfInt32(*freeTop)) {
        return std::nullopt;
    }

    // The lowest-index other bead strictly within the contact distance of the free place,
    // both as whole twips and as a sprite holds them in single precision (the same up to 2^24);
    // where the two disagree the slide is not settled.
    const std::optional<std::size_t> hit = Touched(at, own, static_cast<long double>(*freeLeft),
                                                   static_cast<long double>(*freeTop));
    const std::optional<std::size_t> heldHit =
        Touched(at, own, static_cast<float>(*freeLeft), static_cast<float>(*freeTop));
    if (!hit || hit != heldHit) {
        return std::nullopt;
    }
    if (*hit == BeadCount) {
        // The free place is taken at once: no slide.
        return RaiseBound{};
    }

    const long double gapXValue = at.left[*hit] - at.left[own];
    const long double gapYValue = at.top[*hit] - at.top[own];
    const std::optional<std::int64_t> gapX =
        Settled(gapXValue, DoubleSlack * (std::fabs(at.left[*hit]) + std::fabs(at.left[own])) + TinySlack);
    const std::optional<std::int64_t> gapY =
        Settled(gapYValue, DoubleSlack * (std::fabs(at.top[*hit]) + std::fabs(at.top[own])) + TinySlack);
    if (!gapX || !gapY) {
        return std::nullopt;
    }
    if (OutOfInt32(*gapX) || OutOfInt32(*gapY)) {
        return RaiseBound{true, true};
    }
    // The gaps are below 2^31 and so are the pulls: these products are exact in int64.
    const std::int64_t alongX = *gapX * *px;
    const std::int64_t alongY = *gapY * *py;
    if (OutOfInt32(alongX) || OutOfInt32(alongY) || OutOfInt32(alongX + alongY)) {
        return RaiseBound{true, true};
    }
    const long double slide = static_cast<long double>(alongX + alongY) / static_cast<long double>(ContactDistanceSquared);
    const auto slid = [&](long double pull, std::int64_t gap, long double place) {
        const long double across = static_cast<long double>(gap) * slide;
        return Rounding((pull - across) / 30.0L + place,
                        DoubleSlack * (std::fabs(pull) + std::fabs(across) + std::fabs(place)) + TinySlack);
    };
    const RaiseBound left = slid(PX, *gapX, at.left[own]);
    const RaiseBound top = slid(PY, *gapY, at.top[own]);
    return RaiseBound{left.may || top.may, left.must || top.must};
}

}  // namespace

RaiseBound SweepStepBound(const SpriteStore& Image1, std::int32_t n) {
    const std::int32_t before = PreCount(n - 1);
    const std::int32_t after = PreCount(n + 1);
    const AxisBound x = Axis(Image1(before).Left(), Image1(after).Left(), Image1(n).Left());
    const AxisBound y = Axis(Image1(before).Top(), Image1(after).Top(), Image1(n).Top());

    RaiseBound bound;
    // Both pulls and both free places are rounded in every step.
    bound.may = x.pull.may || y.pull.may || x.freePlace.may || y.freePlace.may;
    bound.must = x.pull.must || y.pull.must || x.freePlace.must || y.freePlace.must;
    if (bound.must) {
        return bound;
    }
    // A slide comes only after them, when the free place is taken. Where even the loose
    // bound leaves it no way to raise, there is nothing to settle.
    const RaiseBound loose = LooseSlide(x, y);
    if (!loose.may) {
        return bound;
    }
    Corners at;
    for (std::int32_t k = 0; k < BeadCount; ++k) {
        at.left[static_cast<std::size_t>(k)] = Image1(k).Left();
        at.top[static_cast<std::size_t>(k)] = Image1(k).Top();
    }
    const std::optional<RaiseBound> settled = SettledSlide(at, n, x.pullValue, x.pullError, y.pullValue, y.pullError);
    const RaiseBound slide = settled ? *settled : loose;
    bound.may = bound.may || slide.may;
    bound.must = slide.must;
    return bound;
}

bool PointerMayRaise(const SpriteStore& Image1, const DragVariables& drag, PointerAction action,
                     std::int16_t button, std::int16_t buttonsDown, double x, double y) {
    // Without a hold the router goes to the sprite under the pointer, whose offsets
    // are below BeadSize, and a release of a button that is not down goes nowhere.
    if (buttonsDown == 0 || (action == PointerAction::Release && (buttonsDown & button) == 0)) {
        return false;
    }
    // The held sprite is one of the beads: take the farthest of them.
    double reach = 0.0;
    double place = 0.0;
    for (const std::int16_t k : Image1.CreationOrder()) {
        const double left = Image1(k).Left();
        const double top = Image1(k).Top();
        reach = std::max({reach, std::fabs(x - left), std::fabs(y - top)});
        place = std::max({place, std::fabs(left), std::fabs(top)});
    }
    // Just below the largest float, so that a rounding up to infinity counts.
    constexpr double SingleEdge = static_cast<double>(FLT_MAX) * (1.0 - 0x1p-20);
    if (reach >= SingleEdge) {
        return true;
    }
    switch (action) {
    case PointerAction::Press:
        // The grab point: the offset, rounded to single precision (256 twips apart
        // near 2^31), then to int32.
        return reach >= 2147483648.0 - 256.0;
    case PointerAction::Motion: {
        const double grab = std::max(std::fabs(static_cast<double>(drag.GrabX)), std::fabs(static_cast<double>(drag.GrabY)));
        return reach * (1.0 + 0x1p-23) + place + grab >= SingleEdge;
    }
    case PointerAction::Release:
        break;
    }
    return false;
}

}  // namespace korvelin::testing
