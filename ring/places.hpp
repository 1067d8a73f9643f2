// The ring's places copied out of the sprites, and the contact test over such a copy.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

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

/// The lowest index but skip whose corner lies strictly within the contact distance of the
/// finite corner (X, Y), or NoBead. With finite single-precision places every difference is
/// finite; a squared distance that overflows raises, as it would met in index order before
/// any contact, and is never taken for "no contact".
[[nodiscard]] inline std::int32_t FirstContact(const RingPlaces& places, double X, double Y, std::int32_t skip) {
    // All fourteen distances are computed without branches, two at a time where the
    // machine has SSE2; the lowest set bit of the hits is the first in index order.
    std::uint32_t hits = 0;
    std::uint32_t overflows = 0;
#if defined(__SSE2__)
    static_assert(BeadCount % 2 == 0);
    const __m128d x = _mm_set1_pd(X);
    const __m128d y = _mm_set1_pd(Y);
    const __m128d reach = _mm_set1_pd(ContactDistanceSquared);
    const __m128d largest = _mm_set1_pd(std::numeric_limits<double>::max());
    for (std::size_t i = 0; i < BeadCount; i += 2) {
        const __m128d dx = _mm_sub_pd(x, _mm_loadu_pd(&places.left[i]));
        const __m128d dy = _mm_sub_pd(y, _mm_loadu_pd(&places.top[i]));
        const __m128d distanceSquared = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
        hits |= static_cast<std::uint32_t>(_mm_movemask_pd(_mm_cmplt_pd(distanceSquared, reach))) << i;
        overflows |= static_cast<std::uint32_t>(_mm_movemask_pd(_mm_cmpgt_pd(distanceSquared, largest))) << i;
    }
#else
    for (std::size_t i = 0; i < BeadCount; ++i) {
        const double dx = X - places.left[i];
        const double dy = Y - places.top[i];
        const double distanceSquared = dx * dx + dy * dy;
        hits |= static_cast<std::uint32_t>(distanceSquared < ContactDistanceSquared) << i;
        overflows |= static_cast<std::uint32_t>(distanceSquared > std::numeric_limits<double>::max()) << i;
    }
#endif
    if (skip >= 0 && skip < BeadCount) {
        hits &= ~(std::uint32_t{1} << skip);
        overflows &= ~(std::uint32_t{1} << skip);
    }
    const std::uint32_t first = (hits | overflows) & (0U - (hits | overflows));
    if ((first & overflows) != 0) [[unlikely]] {
        RaiseNonFinite(std::numeric_limits<double>::infinity());
    }
    return hits == 0 ? NoBead : std::countr_zero(hits);
}

}  // namespace korvelin
