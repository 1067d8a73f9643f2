// The exact-integer step and slide of one bead for whole-twip places within the reach, on one axis or both at once.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "constants.hpp"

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

#if defined(__SSE2__)
namespace whole_twip_pair {
// Both axes' steps at once, the left in the vector's 32-bit lane 0 and the top in lane 2, as
// _mm_mul_epu32 multiplies them. The ring keeps its places there biased by PlaceBias, so that
// they lie between 1 and 2 x WholeTwipReach + 1 and the step needs no bias of its own: for
// biased places the step divides u = 28 x place + the neighbours' two + 15, that is 30 x place
// + pull + 15, by 30. One multiply does it: u = 30 q + r gives u x Magic = q x 2^Shift + q x 22
// + r x Magic, and q x 22 stays below Magic, so the high bits hold q = floor(u / 30) and the
// low Shift bits lie below Magic exactly when 30 divides u.
inline constexpr std::int32_t PlaceBias = WholeTwipReach + 1;
inline constexpr int Shift = 31;
inline constexpr std::int64_t Magic = ((std::int64_t{1} << Shift) + 29) / 30;
inline constexpr std::int32_t Offset = 15;
inline constexpr std::int64_t LargestPlace = WholeTwipReach + PlaceBias;
static_assert(PlaceBias % 2 == 0 && WholeTwipReach < PlaceBias && LargestPlace <= INT16_MAX);
static_assert(30 * Magic - (std::int64_t{1} << Shift) == 22 && 22 * LargestPlace < Magic &&
              29 * Magic + 22 * LargestPlace < (std::int64_t{1} << Shift));
static_assert(30 * LargestPlace + Offset <= UINT32_MAX);
}  // namespace whole_twip_pair

/// place + pull / RelaxDivisor rounded to the nearest whole twip, ties to even, on both axes:
/// lanes 0 and 2 of sums hold 28 x place + the two neighbours' places + whole_twip_pair::Offset
/// for places biased by whole_twip_pair::PlaceBias. The new places come back in lanes 0 and 2,
/// biased alike; lanes 1 and 3 are neither looked at nor meaningful.
[[nodiscard, gnu::always_inline]] inline __m128i WholeTwipStepPair(
    __m128i sums,
    __m128i oddTieBound = _mm_set1_epi32(static_cast<std::int32_t>(INT32_MIN + whole_twip_pair::Magic))) {
    using whole_twip_pair::Magic;
    using whole_twip_pair::Shift;
    const __m128i product = _mm_mul_epu32(sums, _mm_set1_epi64x(Magic));
    // q, the biased place rounded up, in the low half of each product shifted down.
    const __m128i roundedUp = _mm_srli_epi64(product, Shift);
    // place + pull / 30 ends in exactly one half when 30 divides u: then an odd place gives way
    // to the even one below it. PlaceBias is even, so q is odd exactly where the place is. The
    // product's low 32 bits hold q's lowest bit above the low Shift bits, so as a signed number
    // they fall below INT32_MIN + Magic exactly at a tie with q odd: the comparison gives -1
    // there (oddTieBound is INT32_MIN + Magic in every lane). It reads the product as the shift
    // does, so neither waits for the other, and the chain from bead to bead is the multiply and
    // two single-cycle steps.
    const __m128i oddTie = _mm_cmpgt_epi32(oddTieBound, product);
    return _mm_add_epi32(roundedUp, oddTie);
}
#endif

}  // namespace korvelin
