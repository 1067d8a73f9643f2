// The ring's places copied out of the sprites, and the contact test over such a copy.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "constants.hpp"
#include "sprites.hpp"

namespace korvelin {

/// Every bead's corner, widened exactly from the single precision its sprite keeps.
/// A sweep reads this copy and updates it with every move it makes to a sprite, so each
/// read still sees the places as the sprites hold them.
struct RingPlaces {
    /// The largest corner coordinate for which FirstContact cannot overflow.
    static constexpr double SafeCorner = 0x1p500;

    std::array<double, BeadCount> left{};
    std::array<double, BeadCount> top{};

    /// The places the sprites of Image1 hold now; a missing sprite raises.
    static RingPlaces ReadFrom(const SpriteStore& Image1) {
        RingPlaces places;
        for (std::int32_t k = 0; k < BeadCount; ++k) {
            const Sprite& bead = Image1(k);
            places.left[static_cast<std::size_t>(k)] = bead.Left();
            places.top[static_cast<std::size_t>(k)] = bead.Top();
        }
        return places;
    }
};

/// The lowest index but skip whose corner lies strictly within the contact distance of
/// (X, Y), or NoBead. For a corner within +-SafeCorner and finite single-precision places
/// every squared distance stays below 2^1002, inside double range, so no expression here
/// can overflow or be invalid. The sweep's corners are 32-bit integers, always inside;
/// ObjectsPreInpoint checks any other corner before it comes here.
[[nodiscard]] inline std::int32_t FirstContact(const RingPlaces& places, double X, double Y, std::int32_t skip) {
    // All fourteen distances are computed without branches, two at a time where the
    // machine has SSE2; the lowest set bit of the hits is the first in index order.
    std::uint32_t hits = 0;
#if defined(__SSE2__)
    static_assert(BeadCount % 2 == 0);
    const __m128d x = _mm_set1_pd(X);
    const __m128d y = _mm_set1_pd(Y);
    const __m128d reach = _mm_set1_pd(ContactDistanceSquared);
    for (std::size_t i = 0; i < BeadCount; i += 2) {
        const __m128d dx = _mm_sub_pd(x, _mm_loadu_pd(&places.left[i]));
        const __m128d dy = _mm_sub_pd(y, _mm_loadu_pd(&places.top[i]));
        const __m128d distanceSquared = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
        hits |= static_cast<std::uint32_t>(_mm_movemask_pd(_mm_cmplt_pd(distanceSquared, reach))) << i;
    }
#else
    for (std::size_t i = 0; i < BeadCount; ++i) {
        const double dx = X - places.left[i];
        const double dy = Y - places.top[i];
        hits |= static_cast<std::uint32_t>(dx * dx + dy * dy < ContactDistanceSquared) << i;
    }
#endif
    if (skip >= 0 && skip < BeadCount) {
        hits &= ~(std::uint32_t{1} << skip);
    }
    return hits == 0 ? NoBead : std::countr_zero(hits);
}

}  // namespace korvelin
