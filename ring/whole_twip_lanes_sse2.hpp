// The whole-twip ring's primitives in SSE2: a place in one vector, both axes stepped at once, four beads a test.
#pragma once

#include <emmintrin.h>
#if KORVELIN_WIDE_SWEEP
#include <immintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "constants.hpp"
#include "sprites.hpp"
#include "whole_twip_arithmetic.hpp"

namespace korvelin::whole_twip_lanes {

/// A bead's (left, top) in lanes 0 and 2, each biased by PlaceBias, the way WholeTwipStepPair
/// takes and gives it; lanes 1 and 3 mean nothing.
using Place = __m128i;
inline constexpr std::int32_t PlaceBias = whole_twip_pair::PlaceBias;

/// (x, y) as the ring keeps a place; any 32-bit corner, wrapping beyond the reach as the bias undoes.
[[nodiscard, gnu::always_inline]] inline Place PlaceOf(std::int32_t x, std::int32_t y) {
    return _mm_add_epi32(_mm_setr_epi32(x, 0, y, 0), _mm_set1_epi32(PlaceBias));
}

/// The coordinates of a place, by their lanes.
enum class Axis : std::size_t { Left = 0, Top = 2 };

/// A coordinate of a place as the ring keeps it, biased: one load where the place is in memory.
[[nodiscard, gnu::always_inline]] inline std::int32_t Kept(const Place& place, Axis axis) {
    std::int32_t biased = 0;
    std::memcpy(&biased, reinterpret_cast<const char*>(&place) + sizeof biased * static_cast<std::size_t>(axis),
                sizeof biased);
    return biased;
}

/// Whether two places are the same, lanes 1 and 3 left out.
[[nodiscard, gnu::always_inline]] inline bool SamePlace(Place a, Place b) {
    constexpr int LeftAndTop = 0x0F0F;
    return (_mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) & LeftAndTop) == LeftAndTop;
}

/// The steps' constants, kept with the places: read from memory, which the sweep hides from the
/// compiler once the places are read, each is loaded where it is needed. Left to itself, GCC built
/// for AVX2 makes them anew from immediates at every step, two vector operations each.
struct Constants {
    Constants() : oddTieBound(_mm_set1_epi32(static_cast<std::int32_t>(INT32_MIN + whole_twip_pair::Magic))) {
#if KORVELIN_WIDE_SWEEP
        // Built in halves here, where the wide instructions may not run.
        wideReachHalves[0] = wideReachHalves[1] = _mm_set1_epi32(ContactDistance * ContactDistance);
#endif
    }

    __m128i oddTieBound;
#if KORVELIN_WIDE_SWEEP
    // The contact distance squared in every lane, for the wide copy's contact test.
    union {
        __m128i wideReachHalves[2];
        __m256i wideReach;
    };
#endif
};

/// Where a bead at own steps when the bead after it stands at after and the one before at before:
/// both axes in one vector, all of the sum but before added first.
[[nodiscard, gnu::always_inline]] inline Place Stepped(Place own, Place after, Place before,
                                                       const Constants& constants) {
    // The bead before was stepped just now; everything else of the sum is known early.
    __m128i early = _mm_add_epi32(_mm_add_epi32(_mm_mul_epu32(own, _mm_set1_epi64x(28)), after),
                                  _mm_set1_epi64x(whole_twip_pair::Offset));
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // Left to itself GCC adds the bead before first and the rest after it, one addition more
    // on the chain from bead to bead; an empty asm keeps the early sum whole.
    asm("" : "+x"(early));
#endif
    return WholeTwipStepPair(_mm_add_epi32(early, before), constants.oddTieBound);
}

/// Keeps the ring's places in memory from here on, whatever the compiler would make of them.
/// Ring is WholeTwipRing, a parameter only so that this header can come before it.
template <typename Ring>
[[gnu::always_inline]] inline void KeepInMemory([[maybe_unused]] Ring& ring) {
    // Left alone, GCC keeps the places in the vector registers Read made them in and shuffles
    // each one out for the step that needs it, spilling as it goes; in memory, a step loads its
    // four.
#if defined(__GNUC__)
    asm volatile("" : : "r"(&ring) : "memory");
#endif
}

/// Two beads' (left, top) as read from their sprites and truncated to whole numbers.
using WholePair = __m128i;

/// What reading the places found: the lanes that widen back to the bits read, and the 16-bit
/// lanes beyond the reach.
struct Reading {
    __m128i same = _mm_set1_epi32(-1);
    __m128i beyond = _mm_setzero_si128();

    /// The places of the two sprites at two, truncated; NaN, the infinities and -0 do not
    /// widen back to the bits read.
    [[nodiscard, gnu::always_inline]] WholePair Truncated(const Sprite* two) {
        const __m128 read = _mm_loadu_ps(reinterpret_cast<const float*>(two));
        const __m128i whole = _mm_cvttps_epi32(read);
        same = _mm_and_si128(same, _mm_cmpeq_epi32(_mm_castps_si128(_mm_cvtepi32_ps(whole)), _mm_castps_si128(read)));
        return whole;
    }

    /// Whether every place read is a whole twip within the reach.
    [[nodiscard, gnu::always_inline]] bool Good() const {
        return _mm_movemask_epi8(_mm_and_si128(same, _mm_cmpeq_epi16(beyond, _mm_setzero_si128()))) == 0xFFFF;
    }
};

/// The first and the second bead of a pair, as the ring keeps their places.
[[nodiscard, gnu::always_inline]] inline Place FirstOf(WholePair pair) {
    return _mm_shuffle_epi32(_mm_add_epi32(pair, _mm_set1_epi32(PlaceBias)), _MM_SHUFFLE(3, 1, 2, 0));
}
[[nodiscard, gnu::always_inline]] inline Place SecondOf(WholePair pair) {
    return _mm_shuffle_epi32(_mm_add_epi32(pair, _mm_set1_epi32(PlaceBias)), _MM_SHUFFLE(3, 3, 2, 2));
}

/// Two beads' places, (left, top) of the first and then of the second, as their sprites take them.
[[gnu::always_inline]] inline void StoreSingles(Place first, Place second, float* singles) {
    const __m128 pair = _mm_shuffle_ps(_mm_castsi128_ps(first), _mm_castsi128_ps(second), _MM_SHUFFLE(2, 0, 2, 0));
    _mm_storeu_ps(singles, _mm_cvtepi32_ps(_mm_sub_epi32(_mm_castps_si128(pair), _mm_set1_epi32(PlaceBias))));
}

/// A place within the reach as (left, top) 16-bit pairs in every 32-bit lane.
[[nodiscard, gnu::always_inline]] inline __m128i PairOf(Place place) {
    const __m128i both = _mm_shuffle_epi32(place, _MM_SHUFFLE(2, 0, 2, 0));
    return _mm_packs_epi32(both, both);
}

/// The places as the contact test reads them: beads 4 lane ... 4 lane + 3 as 16-bit (left, top)
/// pairs, biased alike, so that their differences are the places' own; the two lanes past the
/// last bead are never asked for.
struct ContactLanes {
    static constexpr std::size_t Count = 4;
    static_assert(4 * Count >= BeadCount && 7 * 2 == BeadCount);
#if KORVELIN_WIDE_SWEEP
    // The same as two 32-byte vectors of eight beads each, as the wide copy of the steps reads them.
    union {
        __m128i lanes[Count];
        __m256i wideLanes[Count / 2];
    };
#else
    __m128i lanes[Count];
#endif
};

/// The contact test over the ring's contact lanes, its contacts_, four beads a vector. Ring is
/// WholeTwipRing, as for KeepInMemory. These take the whole ring, not its lanes alone: GCC then
/// tells the lanes from the places as within the ring's own members, and the steps keep the
/// instructions docs/performance.md counts.
struct ContactTest {
    /// How many pairs Read takes, two to a lane: the last one past the beads is Read's own.
    static constexpr std::size_t PairsRead = 2 * ContactLanes::Count;

    /// The lanes of the places of pairs, just read; a place beyond the reach stays beyond it in 16 bits.
    template <typename Ring>
    [[gnu::always_inline]] static void Read(Ring& ring, WholePair (&pairs)[PairsRead], Reading& reading) {
        static_assert(PairsRead == BeadCount / 2 + 1);
        pairs[PairsRead - 1] = _mm_setzero_si128();
        const __m128i toBottom = _mm_set1_epi16(static_cast<short>(WholeTwipReach));
        const __m128i span = _mm_set1_epi16(static_cast<short>(2 * WholeTwipReach));
        for (std::size_t lane = 0; lane < ContactLanes::Count; ++lane) {
            // Saturation keeps a place beyond the reach beyond it; within the reach, v +
            // WholeTwipReach as an unsigned 16-bit value is at most twice the reach.
            const __m128i packed = _mm_packs_epi32(pairs[2 * lane], pairs[2 * lane + 1]);
            reading.beyond = _mm_or_si128(reading.beyond, _mm_subs_epu16(_mm_add_epi16(packed, toBottom), span));
            ring.contacts_.lanes[lane] = _mm_add_epi16(packed, _mm_set1_epi16(static_cast<short>(PlaceBias)));
        }
    }

    /// Bead n now stands at place, within the reach.
    template <std::int32_t n, typename Ring>
    [[gnu::always_inline]] static void Set(Ring& ring, Place place) {
        // Lane n % 4 of lanes[n / 4] takes the pair: one or two shuffles, no insert of each half.
        // The shuffles write over the pair's copy and the old lane, which nothing reads after.
        const __m128 pair = _mm_castsi128_ps(PairOf(place));
        const __m128 lane = _mm_castsi128_ps(ring.contacts_.lanes[n / 4]);
        __m128 merged;
        if constexpr (n % 4 == 0) {
            merged = _mm_move_ss(lane, pair);
        } else if constexpr (n % 4 == 1) {
            merged = _mm_shuffle_ps(_mm_shuffle_ps(pair, lane, _MM_SHUFFLE(0, 0, 0, 0)), lane,
                                    _MM_SHUFFLE(3, 2, 0, 2));
        } else if constexpr (n % 4 == 2) {
            merged = _mm_shuffle_ps(lane, _mm_shuffle_ps(pair, lane, _MM_SHUFFLE(3, 3, 0, 0)),
                                    _MM_SHUFFLE(2, 0, 1, 0));
        } else {
            merged = _mm_shuffle_ps(lane, _mm_shuffle_ps(pair, lane, _MM_SHUFFLE(2, 2, 0, 0)),
                                    _MM_SHUFFLE(0, 2, 1, 0));
        }
        ring.contacts_.lanes[n / 4] = _mm_castps_si128(merged);
    }

    /// Bit i set when bead i lies strictly within the contact distance of place, within the reach.
    template <typename Ring>
    [[nodiscard, gnu::always_inline]] static std::uint32_t Hits(const Ring& ring, Place place) {
        // Each 32-bit lane holds a bead's (left, top) as two 16-bit values; one
        // multiply-add gives dx^2 + dy^2 of four beads, which stays below 2^31.
        // dx^2 + dy^2 - 440^2 is negative exactly within the contact distance; saturating
        // packs keep the signs, and one byte mask gathers them in index order.
        const __m128i pair = PairOf(place);
        const __m128i reach = _mm_set1_epi32(ContactDistance * ContactDistance);
        __m128i inside[ContactLanes::Count];
        for (std::size_t lane = 0; lane < ContactLanes::Count; ++lane) {
            const __m128i gap = _mm_sub_epi16(ring.contacts_.lanes[lane], pair);
            inside[lane] = _mm_sub_epi32(_mm_madd_epi16(gap, gap), reach);
        }
        const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(inside[0], inside[1]),
                                              _mm_packs_epi32(inside[2], inside[3]));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes));
    }
};

}  // namespace korvelin::whole_twip_lanes
