// The contact test and the move of one bead for the copy of the whole-twip steps that runs on processors with AVX2.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "constants.hpp"
#include "whole_twips.hpp"

// Everything below is built for AVX2, and runs only where SweepWidth::Wide was found to run.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace korvelin {

/// The ring's contact lanes read eight beads a vector: the same 16-bit (left, top) pairs the
/// narrow test reads four at a time, so that the two copies of the steps share one ring.
struct WideContacts {
    /// Bit i set for every bead i but skip within the contact distance of place, which lies
    /// within WholeTwipReach.
    [[nodiscard, gnu::always_inline]] static std::uint32_t Contacts(const WholeTwipRing& ring,
                                                                    WholeTwipRing::Place place, std::int32_t skip) {
        return Hits(ring, place) & WholeTwipRing::Others(skip);
    }

    /// WholeTwipRing::TouchedAsBefore, testing every bead, two vectors for each place: less than
    /// a test of one bead alone costs.
    [[nodiscard, gnu::always_inline]] static bool TouchedAsBefore(const WholeTwipRing& ring,
                                                                  const WholeTwipRing::Place& first,
                                                                  std::uint32_t firstContacts,
                                                                  const WholeTwipRing::Place& second,
                                                                  std::uint32_t secondContacts, std::uint32_t among) {
        const std::uint32_t changed = (Hits(ring, first) ^ firstContacts) | (Hits(ring, second) ^ secondContacts);
        return (changed & among) == 0;
    }

    /// Bead n now stands at place, within WholeTwipReach: one blend puts its pair in its lane.
    template <std::int32_t n>
    [[gnu::always_inline]] static void Set(WholeTwipRing& ring, WholeTwipRing::Place place) {
        ring.beads_[n] = place;
        const __m256i pair = _mm256_broadcastd_epi32(whole_twip_lanes::PairOf(place));
        ring.contacts_.wideLanes[n / 8] = _mm256_blend_epi32(ring.contacts_.wideLanes[n / 8], pair, 1 << (n % 8));
    }

private:
    // Bit i set for every bead i within the contact distance of place; the bits past the last
    // bead mean nothing.
    [[nodiscard, gnu::always_inline]] static std::uint32_t Hits(const WholeTwipRing& ring,
                                                                WholeTwipRing::Place place) {
        const __m256i pair = _mm256_broadcastd_epi32(whole_twip_lanes::PairOf(place));
        const __m256i reach = ring.constants_.wideReach;
        // dx^2 + dy^2 - 440^2 of eight beads a vector, negative exactly within the contact
        // distance: the sign bits are the hits, beads 0 to 7 from the first and 8 to 15 from the second.
        const __m256i firstGap = _mm256_sub_epi16(ring.contacts_.wideLanes[0], pair);
        const __m256i secondGap = _mm256_sub_epi16(ring.contacts_.wideLanes[1], pair);
        const __m256i first = _mm256_sub_epi32(_mm256_madd_epi16(firstGap, firstGap), reach);
        const __m256i second = _mm256_sub_epi32(_mm256_madd_epi16(secondGap, secondGap), reach);
        return static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(first))) |
               static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(second))) << 8;
    }
};

}  // namespace korvelin

#pragma GCC pop_options
