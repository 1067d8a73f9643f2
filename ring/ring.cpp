// The contact test against the places the sprites hold right now.
#include "ring.hpp"

#include <cmath>

#include "places.hpp"

namespace korvelin {

static_assert(PreCount(-1) == LastBead && PreCount(LastBead + 1) == 0);
static_assert(SpriteStore::Capacity == BeadCount);

namespace {

// The contact test for a corner so far out that its squared distances may overflow:
// each expression checked as it is evaluated, in index order.
std::int32_t FirstContactFarOut(const RingPlaces& places, double X, double Y, std::int32_t skip) {
    for (std::int32_t i = 0; i <= LastBead; ++i) {
        if (i == skip) {
            continue;
        }
        const double dx = Finite(X - places.left[static_cast<std::size_t>(i)]);
        const double dy = Finite(Y - places.top[static_cast<std::size_t>(i)]);
        if (Finite(dx * dx + dy * dy) < ContactDistanceSquared) {
            return i;
        }
    }
    return NoBead;
}

}  // namespace

std::int32_t ObjectsPreInpoint(const SpriteStore& Image1, double X, double Y, std::int32_t MyObjectIndexNo) {
    const RingPlaces places = RingPlaces::ReadFrom(Image1);
    if (std::fabs(Finite(X)) < RingPlaces::SafeCorner && std::fabs(Finite(Y)) < RingPlaces::SafeCorner) {
        return FirstContact(places, X, Y, MyObjectIndexNo);
    }
    return FirstContactFarOut(places, X, Y, MyObjectIndexNo);
}

}  // namespace korvelin
