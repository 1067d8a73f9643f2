// The ring's places as whole twips near the window: the step in exact integers and the contact test.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "constants.hpp"
#include "float_bits.hpp"
#include "sprites.hpp"

namespace korvelin {

/// The largest coordinate, in magnitude, that the whole-twip sweep takes. Within it the
/// difference of two coordinates fits 16 bits, and no step can overflow: a pull is at most
/// 4 x 16383, a gap at most 440 + 4 x 16383 / 30 + 1, and their products far inside 2^31.
inline constexpr std::int32_t WholeTwipReach = 16383;

/// Whether both coordinates lie within WholeTwipReach: one unsigned comparison each.
[[nodiscard]] constexpr bool WithinWholeTwipReach(std::int32_t x, std::int32_t y) {
    constexpr auto Span = static_cast<std::uint32_t>(2 * WholeTwipReach);
    const std::uint32_t fromBottomX = static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(WholeTwipReach);
    const std::uint32_t fromBottomY = static_cast<std::uint32_t>(y) + static_cast<std::uint32_t>(WholeTwipReach);
    return (fromBottomX <= Span) & (fromBottomY <= Span);
}

namespace whole_twip_step {
// With u = pull + 15 + 30 x Bias >= 0, a single multiply gives floor(u / 30) in its high
// bits and, in its low bits, whether 30 divides u: u = 30 q + r gives u x Magic =
// q x 2^22 + q x 26 + r x Magic, and q x 26 stays below Magic for every q here.
inline constexpr std::int32_t Bias = 2185;
inline constexpr int Shift = 22;
inline constexpr std::uint64_t Magic = ((std::uint64_t{1} << Shift) + 29) / 30;
static_assert(30 * Bias >= 4 * WholeTwipReach + 15);
static_assert(30 * Magic - (std::uint64_t{1} << Shift) == 26 && 26 * (2 * Bias + 1) < Magic);
}  // namespace whole_twip_step

/// What the step adds to a pull before it divides.
inline constexpr std::int32_t WholeTwipStepOffset = 15 + 30 * whole_twip_step::Bias;

/// WholeTwipStep of a pull to which WholeTwipStepOffset is added already: the sweep adds it
/// to the part of the pull known early, so that it is off the chain from bead to bead.
[[nodiscard, gnu::always_inline]] constexpr std::int32_t WholeTwipStepOffsetPull(std::int32_t offsetPull,
                                                                                 std::int32_t place) {
    using whole_twip_step::Bias;
    using whole_twip_step::Magic;
    using whole_twip_step::Shift;
    const std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(offsetPull)} * Magic;
    const std::int32_t roundedUp = place + static_cast<std::int32_t>(product >> Shift) - Bias;
    // pull / 30 ends in exactly one half when pull + 15 is a whole multiple of 30: then
    // the odd one of the two neighbours gives way to the even one below it.
    const bool tie = (product & ((std::uint64_t{1} << Shift) - 1)) < Magic;
    return roundedUp - static_cast<std::int32_t>(tie && (roundedUp & 1) != 0);
}

/// place + pull / RelaxDivisor rounded to the nearest whole twip, ties to even, worked out
/// exactly in integers. For |pull| <= 4 x WholeTwipReach and |place| <= WholeTwipReach this
/// equals rounding the double-precision pull / RelaxDivisor + place: a fraction of a
/// thirtieth is never within double's rounding error of a half unless it is one.
[[nodiscard]] constexpr std::int32_t WholeTwipStep(std::int32_t pull, std::int32_t place) {
    return WholeTwipStepOffsetPull(pull + WholeTwipStepOffset, place);
}

/// The slid place on one axis, (pull - gap x Slide) / RelaxDivisor + place with Slide =
/// along / ContactDistance^2, rounded to the nearest whole twip; nothing when the exact value
/// ends in exactly one half, where the rounding of the double-precision expression decides.
/// The exact value is place + numerator / (30 x 193600) with a 64-bit integer numerator.
/// Within WholeTwipReach the numerator stays below 2^40, and both the double-precision
/// expression and the quotient taken here are off the exact value by less than 1e-9, while
/// a value that is no half lies at least 1 / (2 x 5808000) from one: all three round alike.
[[nodiscard]] inline std::optional<std::int32_t> WholeTwipSlide(std::int32_t pull, std::int32_t gap,
                                                                std::int32_t along, std::int32_t place) {
    constexpr auto Reach = static_cast<std::int64_t>(ContactDistance) * ContactDistance;
    constexpr std::int64_t Denominator = 30 * Reach;
    static_assert(Denominator == static_cast<std::int64_t>(RelaxDivisor * ContactDistanceSquared));
    const std::int64_t numerator = std::int64_t{pull} * Reach - std::int64_t{gap} * along;
    // The nearest whole number to the quotient; a half exactly leaves 2 numerator - 2 nearest
    // x Denominator at +-Denominator, anything else strictly between.
    const std::int64_t nearest = std::llrint(static_cast<double>(numerator) *
                                             (1.0 / static_cast<double>(Denominator)));
    const std::int64_t twiceOff = 2 * (numerator - nearest * Denominator);
    if (twiceOff == Denominator || twiceOff == -Denominator) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(place + nearest);
}

/// Every bead's corner in whole twips, all within WholeTwipReach until a bead leaves it (which
/// ends the whole-twip steps), with the contact test over them. The sweep keeps it in step
/// with every move it makes.
class WholeTwipRing {
public:
    /// Reads the places of a complete store; false when some place is not a whole twip
    /// within WholeTwipReach, or not the bits a whole twip widens to (-0).
    bool Read(const std::array<Sprite, BeadCount>& sprites) {
        static_assert(sizeof sprites == sizeof(float) * 2 * BeadCount);
#if defined(__SSE2__)
        // Seven vectors of two beads' (left, top) each, read straight from the sprites, which must
        // give back the same bits when truncated to whole numbers and widened again (NaN, the
        // infinities and -0 do not: -0 is left to the general steps, so that a place handed back
        // is the place read) and lie within the reach.
        const auto* floats = reinterpret_cast<const float*>(sprites.data());
        __m128i same = _mm_set1_epi32(-1);
        for (std::size_t v = 0; v < 7; ++v) {
            const __m128 read = _mm_loadu_ps(floats + 4 * v);
            const __m128i whole = _mm_cvttps_epi32(read);
            same = _mm_and_si128(same,
                                 _mm_cmpeq_epi32(_mm_castps_si128(_mm_cvtepi32_ps(whole)), _mm_castps_si128(read)));
            _mm_store_si128(reinterpret_cast<__m128i*>(&xy_[4 * v]), whole);
        }
        // (left, top) pairs of 16-bit values; saturation keeps a place beyond the reach beyond it.
        const auto pair = [this](std::size_t v) {
            return _mm_load_si128(reinterpret_cast<const __m128i*>(&xy_[4 * v]));
        };
        lanes_[0] = _mm_packs_epi32(pair(0), pair(1));
        lanes_[1] = _mm_packs_epi32(pair(2), pair(3));
        lanes_[2] = _mm_packs_epi32(pair(4), pair(5));
        lanes_[3] = _mm_packs_epi32(pair(6), _mm_setzero_si128());
        // Within the reach, v + WholeTwipReach as an unsigned 16-bit value is at most twice the reach.
        const __m128i toBottom = _mm_set1_epi16(static_cast<short>(WholeTwipReach));
        const __m128i span = _mm_set1_epi16(static_cast<short>(2 * WholeTwipReach));
        __m128i beyond = _mm_setzero_si128();
        for (const __m128i lane : lanes_) {
            beyond = _mm_or_si128(beyond, _mm_subs_epu16(_mm_add_epi16(lane, toBottom), span));
        }
        const __m128i good = _mm_and_si128(same, _mm_cmpeq_epi16(beyond, _mm_setzero_si128()));
        return _mm_movemask_epi8(good) == 0xFFFF;
#else
        alignas(16) std::array<float, 2 * BeadCount> places;
        std::memcpy(places.data(), sprites.data(), sizeof places);
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (!(std::fabs(places[i]) <= static_cast<float>(WholeTwipReach))) {
                return false;
            }
            xy_[i] = static_cast<std::int32_t>(places[i]);
            if (FloatBits(static_cast<float>(xy_[i])) != FloatBits(places[i])) {
                return false;
            }
        }
        return true;
#endif
    }

    [[nodiscard]] std::int32_t Left(std::int32_t k) const { return xy_[2 * static_cast<std::size_t>(k)]; }
    [[nodiscard]] std::int32_t Top(std::int32_t k) const { return xy_[2 * static_cast<std::size_t>(k) + 1]; }

    /// Every bead's (left, top) as its sprite takes it, at 2k and 2k + 1: single precision,
    /// exact within the reach.
    [[nodiscard]] std::array<float, 2 * BeadCount> Singles() const {
        std::array<float, 2 * BeadCount> singles;
        for (std::size_t i = 0; i < singles.size(); ++i) {
            singles[i] = static_cast<float>(xy_[i]);
        }
        return singles;
    }

    /// Bead n now stands at (x, y), which may lie beyond WholeTwipReach: the contact test no
    /// longer holds it, and the whole-twip steps must end.
    void SetBeyondReach(std::int32_t n, std::int32_t x, std::int32_t y) {
        xy_[2 * static_cast<std::size_t>(n)] = x;
        xy_[2 * static_cast<std::size_t>(n) + 1] = y;
    }

    /// Bead n now stands at (x, y), both within WholeTwipReach.
    template <std::int32_t n>
    void Set(std::int32_t x, std::int32_t y) {
        xy_[2 * n] = x;
        xy_[2 * n + 1] = y;
#if defined(__SSE2__)
        lanes_[n / 4] = _mm_insert_epi16(lanes_[n / 4], x, 2 * (n % 4));
        lanes_[n / 4] = _mm_insert_epi16(lanes_[n / 4], y, 2 * (n % 4) + 1);
#endif
    }

    /// The lowest index but skip within the contact distance of (x, y), or NoBead: the
    /// contact test on the double-precision corners, exact here in integers.
    [[nodiscard, gnu::always_inline]] std::int32_t FirstContact(std::int32_t x, std::int32_t y,
                                                                std::int32_t skip) const {
        const std::uint32_t hits = Contacts(x, y, skip);
        return hits == 0 ? NoBead : std::countr_zero(hits);
    }

    /// Whether bead k lies within the contact distance of (x, y), as Contacts tells it.
    [[nodiscard, gnu::always_inline]] bool Touches(std::int32_t k, std::int32_t x, std::int32_t y) const {
        const std::int64_t dx = std::int64_t{x} - Left(k);
        const std::int64_t dy = std::int64_t{y} - Top(k);
        return dx * dx + dy * dy < std::int64_t{ContactDistance} * ContactDistance;
    }

    /// Bit i set for every bead i but skip within the contact distance of (x, y).
    [[nodiscard, gnu::always_inline]] std::uint32_t Contacts(std::int32_t x, std::int32_t y, std::int32_t skip) const {
#if defined(__SSE2__)
        if (WithinWholeTwipReach(x, y)) [[likely]] {
            return HitsWithinReach(x, y) & Others(skip);
        }
#endif
        return HitsAnywhere(x, y) & Others(skip);
    }

    /// Contacts of a place known to lie within WholeTwipReach on both axes, as every proposed
    /// place does: it is a weighted mean of three places within the reach, rounded to a whole twip.
    [[nodiscard, gnu::always_inline]] std::uint32_t ContactsWithinReach(std::int32_t x, std::int32_t y,
                                                                        std::int32_t skip) const {
#if defined(__SSE2__)
        return HitsWithinReach(x, y) & Others(skip);
#else
        return HitsAnywhere(x, y) & Others(skip);
#endif
    }

private:
    // Every bead's bit but skip's.
    static constexpr std::uint32_t Others(std::int32_t skip) {
        return ((std::uint32_t{1} << BeadCount) - 1) & ~(std::uint32_t{1} << skip);
    }

#if defined(__SSE2__)
    // Bit i set when bead i lies strictly within the contact distance of (x, y), both within the reach.
    [[nodiscard, gnu::always_inline]] std::uint32_t HitsWithinReach(std::int32_t x, std::int32_t y) const {
        // Each 32-bit lane holds a bead's (left, top) as two 16-bit values; one
        // multiply-add gives dx^2 + dy^2 of four beads, which stays below 2^31.
        const __m128i point = _mm_set1_epi32(
            static_cast<int>((static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFFU)));
        // dx^2 + dy^2 - 440^2 is negative exactly within the contact distance; saturating
        // packs keep the signs, and one byte mask gathers them in index order.
        const __m128i reach = _mm_set1_epi32(ContactDistance * ContactDistance);
        __m128i inside[Lanes];
        for (std::size_t lane = 0; lane < Lanes; ++lane) {
            const __m128i gap = _mm_sub_epi16(lanes_[lane], point);
            inside[lane] = _mm_sub_epi32(_mm_madd_epi16(gap, gap), reach);
        }
        const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(inside[0], inside[1]),
                                              _mm_packs_epi32(inside[2], inside[3]));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes));
    }
#endif

    // The same for any 32-bit corner (the slid place may land beyond the reach), and on machines
    // without SSE2: 64-bit squares hold every distance such a corner can have.
    [[nodiscard, gnu::always_inline]] std::uint32_t HitsAnywhere(std::int32_t x, std::int32_t y) const {
        std::uint32_t hits = 0;
        for (std::int32_t i = 0; i < BeadCount; ++i) {
            hits |= static_cast<std::uint32_t>(Touches(i, x, y)) << i;
        }
        return hits;
    }

    // (left, top) of bead k at 2k and 2k + 1.
    alignas(16) std::array<std::int32_t, 2 * BeadCount> xy_;
#if defined(__SSE2__)
    static constexpr std::size_t Lanes = 4;
    static_assert(4 * Lanes >= BeadCount && 7 * 2 == BeadCount);
    // Beads 4 lane ... 4 lane + 3 as 16-bit (left, top) pairs; the two lanes past the last
    // bead hold (0, 0) and are never asked for.
    __m128i lanes_[Lanes];
#endif
};

}  // namespace korvelin
