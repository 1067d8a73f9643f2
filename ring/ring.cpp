// The contact test against the places the sprites hold right now.
#include "ring/ring.hpp"

namespace korvelin {

static_assert(PreCount(-1) == LastBead && PreCount(LastBead + 1) == 0);
static_assert(SpriteStore::Capacity == BeadCount);

std::int32_t ObjectsPreInpoint(const SpriteStore& Image1, double X, double Y, std::int32_t MyObjectIndexNo) {
    for (std::int32_t i = 0; i <= LastBead; ++i) {
        if (i == MyObjectIndexNo) {
            continue;
        }
        const Sprite& bead = Image1(i);
        const double dx = Finite(X - static_cast<double>(bead.Left()));
        const double dy = Finite(Y - static_cast<double>(bead.Top()));
        const double distanceSquared = Finite(dx * dx + dy * dy);
        if (distanceSquared < ContactDistanceSquared) {
            return i;
        }
    }
    return NoBead;
}

}  // namespace korvelin
