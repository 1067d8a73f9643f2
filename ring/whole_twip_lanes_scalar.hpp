// The whole-twip ring's primitives in plain integers, for processors without SSE2: a place as two, each axis alone.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "constants.hpp"
#include "float_bits.hpp"
#include "sprites.hpp"
#include "whole_twip_arithmetic.hpp"

namespace korvelin::whole_twip_lanes {

/// A bead's (left, top), unbiased.
struct Place {
    std::int32_t left;
    std::int32_t top;
};
inline constexpr std::int32_t PlaceBias = 0;

/// (x, y) as the ring keeps a place.
[[nodiscard, gnu::always_inline]] inline Place PlaceOf(std::int32_t x, std::int32_t y) { return {x, y}; }

/// The coordinates of a place.
enum class Axis : std::size_t { Left, Top };

/// A coordinate of a place as the ring keeps it.
[[nodiscard, gnu::always_inline]] inline std::int32_t Kept(const Place& place, Axis axis) {
    return axis == Axis::Left ? place.left : place.top;
}

/// Whether two places are the same.
[[nodiscard, gnu::always_inline]] inline bool SamePlace(Place a, Place b) {
    return a.left == b.left && a.top == b.top;
}

/// The steps keep no constants with the places.
struct Constants {};

/// Where a bead at own steps when the bead after it stands at after and the one before at before:
/// each axis alone, all of the pull but before added first.
[[nodiscard, gnu::always_inline]] inline Place Stepped(Place own, Place after, Place before,
                                                       const Constants& /*constants*/) {
    const std::int32_t earlyX = after.left - 2 * own.left;
    const std::int32_t earlyY = after.top - 2 * own.top;
    return {WholeTwipStepOffsetPull((earlyX + WholeTwipStepOffset) + before.left, own.left),
            WholeTwipStepOffsetPull((earlyY + WholeTwipStepOffset) + before.top, own.top)};
}

/// The compiler keeps the ring's places where it likes.
template <typename Ring>
[[gnu::always_inline]] inline void KeepInMemory(Ring& /*ring*/) {}

/// Two beads' (left, top) as read from their sprites and truncated to whole numbers.
using WholePair = std::array<std::int32_t, 4>;

/// What reading the places found.
struct Reading {
    bool good = true;

    /// The places of the two sprites at two, truncated. A place beyond the reach, or NaN, fails
    /// and is not converted, since it need not fit an integer; the infinities and -0 do not
    /// widen back to the bits read.
    [[nodiscard, gnu::always_inline]] WholePair Truncated(const Sprite* two) {
        std::array<float, 4> read;
        static_assert(sizeof read == 2 * sizeof(Sprite));
        std::memcpy(read.data(), two, sizeof read);
        WholePair whole{};
        for (std::size_t i = 0; i < read.size(); ++i) {
            const bool withinReach = std::fabs(read[i]) <= static_cast<float>(WholeTwipReach);
            whole[i] = withinReach ? static_cast<std::int32_t>(read[i]) : 0;
            good = good && withinReach && FloatBits(static_cast<float>(whole[i])) == FloatBits(read[i]);
        }
        return whole;
    }

    /// Whether every place read is a whole twip within the reach.
    [[nodiscard, gnu::always_inline]] bool Good() const { return good; }
};

/// The first and the second bead of a pair, as the ring keeps their places.
[[nodiscard, gnu::always_inline]] inline Place FirstOf(const WholePair& pair) { return {pair[0], pair[1]}; }
[[nodiscard, gnu::always_inline]] inline Place SecondOf(const WholePair& pair) { return {pair[2], pair[3]}; }

/// Two beads' places, (left, top) of the first and then of the second, as their sprites take them.
[[gnu::always_inline]] inline void StoreSingles(Place first, Place second, float* singles) {
    singles[0] = static_cast<float>(first.left);
    singles[1] = static_cast<float>(first.top);
    singles[2] = static_cast<float>(second.left);
    singles[3] = static_cast<float>(second.top);
}

/// No lanes of the places of the contact test's own.
struct ContactLanes {};

/// The contact test over the ring's places (its beads_), bead by bead. Ring is WholeTwipRing, a
/// parameter only so that this header can come before it.
struct ContactTest {
    /// How many pairs Read takes: one for every two beads.
    static constexpr std::size_t PairsRead = BeadCount / 2;

    /// Nothing to lay out: the test reads the places themselves.
    template <typename Ring>
    [[gnu::always_inline]] static void Read(Ring& /*ring*/, WholePair (&/*pairs*/)[PairsRead], Reading& /*reading*/) {}

    template <std::int32_t n, typename Ring>
    [[gnu::always_inline]] static void Set(Ring& /*ring*/, Place /*place*/) {}

    /// Bit i set when bead i lies strictly within the contact distance of place, in 64-bit
    /// squares as the test of any corner takes them.
    template <typename Ring>
    [[nodiscard, gnu::always_inline]] static std::uint32_t Hits(const Ring& ring, Place place) {
        std::uint32_t hits = 0;
        for (std::int32_t i = 0; i < BeadCount; ++i) {
            const Place& bead = ring.beads_[static_cast<std::size_t>(i)];
            const std::int64_t dx = std::int64_t{place.left} - bead.left;
            const std::int64_t dy = std::int64_t{place.top} - bead.top;
            hits |= static_cast<std::uint32_t>(dx * dx + dy * dy < std::int64_t{ContactDistance} * ContactDistance)
                    << i;
        }
        return hits;
    }
};

}  // namespace korvelin::whole_twip_lanes
