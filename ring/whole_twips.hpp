// The ring's places as whole twips near the window, with the contact test over them.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if KORVELIN_WIDE_SWEEP
#include <immintrin.h>
#endif

#include "constants.hpp"
#include "float_bits.hpp"
#include "sprites.hpp"
#include "whole_twip_arithmetic.hpp"

namespace korvelin {

/// Every bead's corner in whole twips, all within WholeTwipReach until a bead leaves it (which
/// ends the whole-twip steps), with the contact test over them. The sweep keeps it in step
/// with every move it makes.
class WholeTwipRing {
public:
#if defined(__SSE2__)
    WholeTwipRing() : oddTieBound_(_mm_set1_epi32(static_cast<std::int32_t>(INT32_MIN + whole_twip_pair::Magic))) {
#if KORVELIN_WIDE_SWEEP
        // Built in halves here, where the wide instructions may not run.
        wideReachHalves_[0] = wideReachHalves_[1] = _mm_set1_epi32(ContactDistance * ContactDistance);
#endif
    }
#endif

#if defined(__SSE2__)
    /// A bead's (left, top) in lanes 0 and 2, the way WholeTwipStepPair takes and gives it;
    /// lanes 1 and 3 mean nothing.
    using Place = __m128i;
#else
    struct Place {
        std::int32_t left;
        std::int32_t top;
    };
#endif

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
        __m128i whole[8];
        for (std::size_t v = 0; v < 7; ++v) {
            const __m128 read = _mm_loadu_ps(floats + 4 * v);
            whole[v] = _mm_cvttps_epi32(read);
            same = _mm_and_si128(same,
                                 _mm_cmpeq_epi32(_mm_castps_si128(_mm_cvtepi32_ps(whole[v])), _mm_castps_si128(read)));
            const __m128i biased = _mm_add_epi32(whole[v], _mm_set1_epi32(whole_twip_pair::PlaceBias));
            beads_[2 * v] = _mm_shuffle_epi32(biased, _MM_SHUFFLE(3, 1, 2, 0));
            beads_[2 * v + 1] = _mm_shuffle_epi32(biased, _MM_SHUFFLE(3, 3, 2, 2));
        }
        whole[7] = _mm_setzero_si128();
        // (left, top) pairs of 16-bit values; saturation keeps a place beyond the reach beyond it.
        // Within the reach, v + WholeTwipReach as an unsigned 16-bit value is at most twice the reach.
        const __m128i toBottom = _mm_set1_epi16(static_cast<short>(WholeTwipReach));
        const __m128i span = _mm_set1_epi16(static_cast<short>(2 * WholeTwipReach));
        __m128i beyond = _mm_setzero_si128();
        for (std::size_t lane = 0; lane < Lanes; ++lane) {
            const __m128i pairs = _mm_packs_epi32(whole[2 * lane], whole[2 * lane + 1]);
            beyond = _mm_or_si128(beyond, _mm_subs_epu16(_mm_add_epi16(pairs, toBottom), span));
            lanes_[lane] = _mm_add_epi16(pairs, _mm_set1_epi16(static_cast<short>(whole_twip_pair::PlaceBias)));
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

#if defined(__SSE2__)
    [[nodiscard]] std::int32_t Left(std::int32_t k) const { return LaneOf(beads_[static_cast<std::size_t>(k)], 0); }
    [[nodiscard]] std::int32_t Top(std::int32_t k) const { return LaneOf(beads_[static_cast<std::size_t>(k)], 2); }
    [[nodiscard]] static std::int32_t LeftOf(Place place) { return _mm_cvtsi128_si32(Unbiased(place)); }
    [[nodiscard]] static std::int32_t TopOf(Place place) {
        return _mm_cvtsi128_si32(_mm_srli_si128(Unbiased(place), 8));
    }
#else
    [[nodiscard]] std::int32_t Left(std::int32_t k) const { return xy_[2 * static_cast<std::size_t>(k)]; }
    [[nodiscard]] std::int32_t Top(std::int32_t k) const { return xy_[2 * static_cast<std::size_t>(k) + 1]; }
    [[nodiscard]] static std::int32_t LeftOf(Place place) { return place.left; }
    [[nodiscard]] static std::int32_t TopOf(Place place) { return place.top; }
#endif

    /// Where bead n's step proposes to go: a fifteenth of the way toward the midpoint of beads
    /// before and after, rounded to whole twips, ties to even. Within the reach: it is
    /// (28 place + the neighbours' two) / 30 rounded, a mean of three places within it.
    template <std::int32_t n, std::int32_t before, std::int32_t after>
    [[nodiscard, gnu::always_inline]] Place Proposed() const {
#if defined(__SSE2__)
        return ProposedAfter<n, after>(beads_[before]);
#else
        return ProposedAfter<n, after>(Place{Left(before), Top(before)});
#endif
    }

    /// Where bead n's step proposes to go when the bead before it stands at before.
    template <std::int32_t n, std::int32_t after>
    [[nodiscard, gnu::always_inline]] Place ProposedAfter(Place before) const {
#if defined(__SSE2__)
        // The bead before was stepped just now; everything else of the sum is known early.
        __m128i early = _mm_add_epi32(_mm_add_epi32(_mm_mul_epu32(beads_[n], _mm_set1_epi64x(28)), beads_[after]),
                                      _mm_set1_epi64x(whole_twip_pair::Offset));
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
        // Left to itself GCC adds the bead before first and the rest after it, one addition more
        // on the chain from bead to bead; an empty asm keeps the early sum whole.
        asm("" : "+x"(early));
#endif
        return WholeTwipStepPair(_mm_add_epi32(early, before), oddTieBound_);
#else
        const std::int32_t left = Left(n);
        const std::int32_t top = Top(n);
        const std::int32_t earlyX = Left(after) - 2 * left;
        const std::int32_t earlyY = Top(after) - 2 * top;
        return {WholeTwipStepOffsetPull((earlyX + WholeTwipStepOffset) + before.left, left),
                WholeTwipStepOffsetPull((earlyY + WholeTwipStepOffset) + before.top, top)};
#endif
    }

    /// Whether bead n stands at place already.
    template <std::int32_t n>
    [[nodiscard, gnu::always_inline]] bool At(Place place) const {
#if defined(__SSE2__)
        constexpr int LeftAndTop = 0x0F0F;
        return (_mm_movemask_epi8(_mm_cmpeq_epi32(place, beads_[n])) & LeftAndTop) == LeftAndTop;
#else
        return place.left == Left(n) && place.top == Top(n);
#endif
    }

    /// Every bead's (left, top) as its sprite takes it, at 2k and 2k + 1: single precision,
    /// exact within the reach.
    [[nodiscard]] std::array<float, 2 * BeadCount> Singles() const {
        std::array<float, 2 * BeadCount> singles;
#if defined(__SSE2__)
        for (std::size_t v = 0; v < 7; ++v) {
            const __m128 pair = _mm_shuffle_ps(_mm_castsi128_ps(beads_[2 * v]), _mm_castsi128_ps(beads_[2 * v + 1]),
                                               _MM_SHUFFLE(2, 0, 2, 0));
            _mm_storeu_ps(&singles[4 * v], _mm_cvtepi32_ps(Unbiased(_mm_castps_si128(pair))));
        }
#else
        for (std::size_t i = 0; i < singles.size(); ++i) {
            singles[i] = static_cast<float>(xy_[i]);
        }
#endif
        return singles;
    }

    /// Bead n now stands at (x, y), which may lie beyond WholeTwipReach: the contact test no
    /// longer holds it, and the whole-twip steps must end.
    void SetBeyondReach(std::int32_t n, std::int32_t x, std::int32_t y) {
#if defined(__SSE2__)
        beads_[static_cast<std::size_t>(n)] = Biased(x, y);
#else
        xy_[2 * static_cast<std::size_t>(n)] = x;
        xy_[2 * static_cast<std::size_t>(n) + 1] = y;
#endif
    }

    /// Bead n now stands at place, within WholeTwipReach.
    template <std::int32_t n>
    [[gnu::always_inline]] void Set(Place place) {
#if defined(__SSE2__)
        beads_[n] = place;
        // Lane n % 4 of lanes_[n / 4] takes the pair: one or two shuffles, no insert of each half.
        // The shuffles write over the pair's copy and the old lane, which nothing reads after.
        const __m128 pair = _mm_castsi128_ps(PairOf(place));
        const __m128 lane = _mm_castsi128_ps(lanes_[n / 4]);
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
        lanes_[n / 4] = _mm_castps_si128(merged);
#else
        xy_[2 * n] = place.left;
        xy_[2 * n + 1] = place.top;
#endif
    }

    /// (x, y), within WholeTwipReach, as the ring keeps a place.
    [[nodiscard, gnu::always_inline]] static Place PlaceOf(std::int32_t x, std::int32_t y) {
#if defined(__SSE2__)
        return Biased(x, y);
#else
        return {x, y};
#endif
    }

    /// Bit i set for every bead i but skip within the contact distance of (x, y).
    [[nodiscard, gnu::always_inline]] std::uint32_t Contacts(std::int32_t x, std::int32_t y, std::int32_t skip) const {
#if defined(__SSE2__)
        if (WithinWholeTwipReach(x, y)) [[likely]] {
            return HitsOfPair(PairOf(Biased(x, y))) & Others(skip);
        }
#endif
        return HitsAnywhere(x, y) & Others(skip);
    }

    /// Contacts of a place within WholeTwipReach on both axes, as every proposed place is.
    [[nodiscard, gnu::always_inline]] std::uint32_t Contacts(Place place, std::int32_t skip) const {
#if defined(__SSE2__)
        return HitsOfPair(PairOf(place)) & Others(skip);
#else
        return HitsAnywhere(place.left, place.top) & Others(skip);
#endif
    }

    /// Whether the beads in among touch the places first and second, both within WholeTwipReach,
    /// just as the bits of firstContacts and secondContacts tell. Bead by bead: where it matters
    /// among holds one or two, which cost less than a vector test of every bead for each place.
    [[nodiscard, gnu::always_inline]] bool TouchedAsBefore(const Place& first, std::uint32_t firstContacts,
                                                           const Place& second, std::uint32_t secondContacts,
                                                           std::uint32_t among) const {
#if defined(__SSE2__)
        const std::int64_t firstX = KeptLane(first, 0);
        const std::int64_t firstY = KeptLane(first, 2);
        const std::int64_t secondX = KeptLane(second, 0);
        const std::int64_t secondY = KeptLane(second, 2);
#else
        const std::int64_t firstX = first.left;
        const std::int64_t firstY = first.top;
        const std::int64_t secondX = second.left;
        const std::int64_t secondY = second.top;
#endif
        for (std::uint32_t left = among; left != 0; left &= left - 1) {
            const std::int32_t k = std::countr_zero(left);
            const std::uint32_t bit = std::uint32_t{1} << k;
            if (Touches(k, firstX, firstY) != ((firstContacts & bit) != 0) ||
                Touches(k, secondX, secondY) != ((secondContacts & bit) != 0)) {
                return false;
            }
        }
        return true;
    }

private:
    // Any 32-bit coordinate as Touches takes it: biased as the ring keeps its places, so that a
    // corner tested against many beads is biased once.
    [[nodiscard, gnu::always_inline]] static constexpr std::int64_t Kept(std::int32_t coordinate) {
#if defined(__SSE2__)
        return std::int64_t{coordinate} + whole_twip_pair::PlaceBias;
#else
        return coordinate;
#endif
    }

    // Whether bead k lies within the contact distance of the corner (Kept(x), Kept(y)), as Contacts tells it.
    [[nodiscard, gnu::always_inline]] bool Touches(std::int32_t k, std::int64_t keptX, std::int64_t keptY) const {
#if defined(__SSE2__)
        const std::int64_t dx = keptX - KeptLane(k, 0);
        const std::int64_t dy = keptY - KeptLane(k, 2);
#else
        const std::int64_t dx = keptX - Left(k);
        const std::int64_t dy = keptY - Top(k);
#endif
        return dx * dx + dy * dy < std::int64_t{ContactDistance} * ContactDistance;
    }

#if defined(__SSE2__)
    // The wide copy of the steps keeps the contact lanes eight beads a vector.
    friend struct WideContacts;
#endif

    // Every bead's bit but skip's.
    static constexpr std::uint32_t Others(std::int32_t skip) {
        return ((std::uint32_t{1} << BeadCount) - 1) & ~(std::uint32_t{1} << skip);
    }

#if defined(__SSE2__)
    // (x, y) as the ring keeps a place; any 32-bit corner, wrapping beyond the reach as Unbiased undoes.
    [[nodiscard, gnu::always_inline]] static __m128i Biased(std::int32_t x, std::int32_t y) {
        return _mm_add_epi32(_mm_setr_epi32(x, 0, y, 0), _mm_set1_epi32(whole_twip_pair::PlaceBias));
    }

    // Lane `lane` of a place as the ring keeps it, biased: one load where the place is in memory.
    [[nodiscard, gnu::always_inline]] static std::int32_t KeptLane(const __m128i& place, std::size_t lane) {
        std::int32_t biased = 0;
        std::memcpy(&biased, reinterpret_cast<const char*>(&place) + sizeof biased * lane, sizeof biased);
        return biased;
    }

    // Lane `lane` of bead k's place as the ring keeps it, biased.
    [[nodiscard]] std::int32_t KeptLane(std::int32_t k, std::size_t lane) const {
        return KeptLane(beads_[static_cast<std::size_t>(k)], lane);
    }

    // Lane `lane` of a place within the reach as the ring keeps it, with its bias taken off. In
    // plain integers, so that the biases of a difference of two such lanes cancel at compile time.
    static std::int32_t LaneOf(const __m128i& place, std::size_t lane) {
        return KeptLane(place, lane) - whole_twip_pair::PlaceBias;
    }

    // A place as the ring keeps it, with its bias taken off.
    [[nodiscard, gnu::always_inline]] static __m128i Unbiased(__m128i place) {
        return _mm_sub_epi32(place, _mm_set1_epi32(whole_twip_pair::PlaceBias));
    }

    // A place within the reach as (left, top) 16-bit pairs in every 32-bit lane.
    [[nodiscard, gnu::always_inline]] static __m128i PairOf(Place place) {
        const __m128i both = _mm_shuffle_epi32(place, _MM_SHUFFLE(2, 0, 2, 0));
        return _mm_packs_epi32(both, both);
    }

    // Bit i set when bead i lies strictly within the contact distance of the place in pair.
    [[nodiscard, gnu::always_inline]] std::uint32_t HitsOfPair(__m128i pair) const {
        // Each 32-bit lane holds a bead's (left, top) as two 16-bit values; one
        // multiply-add gives dx^2 + dy^2 of four beads, which stays below 2^31.
        // dx^2 + dy^2 - 440^2 is negative exactly within the contact distance; saturating
        // packs keep the signs, and one byte mask gathers them in index order.
        const __m128i reach = _mm_set1_epi32(ContactDistance * ContactDistance);
        __m128i inside[Lanes];
        for (std::size_t lane = 0; lane < Lanes; ++lane) {
            const __m128i gap = _mm_sub_epi16(lanes_[lane], pair);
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
            hits |= static_cast<std::uint32_t>(Touches(i, Kept(x), Kept(y))) << i;
        }
        return hits;
    }

#if defined(__SSE2__)
    static constexpr std::size_t Lanes = 4;
    static_assert(4 * Lanes >= BeadCount && 7 * 2 == BeadCount);
    // The steps' constants, kept with the places: read from memory, which the sweep hides from
    // the compiler once the places are read, each is loaded where it is needed. Left to itself,
    // GCC built for AVX2 makes them anew from immediates at every step, two vector operations each.
    __m128i oddTieBound_;
#if KORVELIN_WIDE_SWEEP
    union {
        __m128i wideReachHalves_[2];
        __m256i wideReach_;
    };
#endif
    // Bead k's (left, -, top, -), each biased by whole_twip_pair::PlaceBias.
    __m128i beads_[BeadCount];
    // Beads 4 lane ... 4 lane + 3 as 16-bit (left, top) pairs, biased alike, so that their
    // differences are the places' own; the two lanes past the last bead are never asked for.
#if KORVELIN_WIDE_SWEEP
    // The same as two 32-byte vectors of eight beads each, as the wide copy of the steps reads them.
    union {
        __m128i lanes_[Lanes];
        __m256i wideLanes_[Lanes / 2];
    };
#else
    __m128i lanes_[Lanes];
#endif
#else
    // (left, top) of bead k at 2k and 2k + 1.
    std::array<std::int32_t, 2 * BeadCount> xy_;
#endif
};

}  // namespace korvelin
