// The contact test against the places the sprites hold right now.
#include "ring.hpp"

#include "places.hpp"

namespace korvelin {

static_assert(PreCount(-1) == LastBead && PreCount(LastBead + 1) == 0);
static_assert(SpriteStore::Capacity == BeadCount);

std::int32_t ObjectsPreInpoint(const SpriteStore& Image1, double X, double Y, std::int32_t MyObjectIndexNo) {
    const RingPlaces places = RingPlaces::ReadFrom(Image1);
    return FirstContact(places, Finite(X), Finite(Y), MyObjectIndexNo);
}

}  // namespace korvelin
