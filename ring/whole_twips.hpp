// The ring's places as whole twips near the window, with the contact test over them.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "constants.hpp"
#include "sprites.hpp"
#include "whole_twip_lanes.hpp"

namespace korvelin {

/// Every bead's corner in whole twips, all within WholeTwipReach until a bead leaves it (which
/// ends the whole-twip steps), with the contact test over them. The sweep keeps it in step
/// with every move it makes.
///
/// Written once over the primitives of this processor (whole_twip_lanes.hpp). Which members are
/// always inlined and which are left to the compiler, the order they come in, and how Read walks
/// the sprites are as the sweep's counted instructions (docs/performance.md) need them: GCC
/// allocates the steps' registers by the order in which it met and inlined their parts, and a
/// change of any of these moves them.
class WholeTwipRing {
public:
    using Place = whole_twip_lanes::Place;
    using Axis = whole_twip_lanes::Axis;

    /// Reads the places of a complete store; false when some place is not a whole twip
    /// within WholeTwipReach, or not the bits a whole twip widens to (-0).
    bool Read(const std::array<Sprite, BeadCount>& sprites) {
        static_assert(sizeof sprites == sizeof(float) * 2 * BeadCount);
        // Two beads' (left, top) at a time, read straight from the sprites, which must give back
        // the same bits when truncated to whole numbers and widened again (NaN, the infinities
        // and -0 do not: -0 is left to the general steps, so that a place handed back is the
        // place read) and lie within the reach: in SSE2 the contact lanes check that as they
        // pack the places into 16 bits, in plain integers each place is checked before it is
        // truncated. The contact test lays its lanes out from the same pairs, and may take one
        // more than the beads fill.
        const Sprite* const read = sprites.data();
        whole_twip_lanes::Reading reading;
        whole_twip_lanes::WholePair pairs[whole_twip_lanes::ContactTest::PairsRead];
        for (std::size_t v = 0; v < BeadCount / 2; ++v) {
            pairs[v] = reading.Truncated(read + 2 * v);
            beads_[2 * v] = whole_twip_lanes::FirstOf(pairs[v]);
            beads_[2 * v + 1] = whole_twip_lanes::SecondOf(pairs[v]);
        }
        whole_twip_lanes::ContactTest::Read(*this, pairs, reading);
        return reading.Good();
    }

    /// Bead k's left and top, in whole twips.
    [[nodiscard]] std::int32_t Left(std::int32_t k) const {
        return whole_twip_lanes::Kept(beads_[static_cast<std::size_t>(k)], Axis::Left) - whole_twip_lanes::PlaceBias;
    }
    [[nodiscard]] std::int32_t Top(std::int32_t k) const {
        return whole_twip_lanes::Kept(beads_[static_cast<std::size_t>(k)], Axis::Top) - whole_twip_lanes::PlaceBias;
    }

    /// Where bead n's step proposes to go: a fifteenth of the way toward the midpoint of beads
    /// before and after, rounded to whole twips, ties to even. Within the reach: it is
    /// (28 place + the neighbours' two) / 30 rounded, a mean of three places within it.
    template <std::int32_t n, std::int32_t before, std::int32_t after>
    [[nodiscard, gnu::always_inline]] Place Proposed() const {
        return ProposedAfter<n, after>(beads_[before]);
    }

    /// Where bead n's step proposes to go when the bead before it stands at before.
    template <std::int32_t n, std::int32_t after>
    [[nodiscard, gnu::always_inline]] Place ProposedAfter(Place before) const {
        return whole_twip_lanes::Stepped(beads_[n], beads_[after], before, constants_);
    }

    /// Whether bead n stands at place already.
    template <std::int32_t n>
    [[nodiscard, gnu::always_inline]] bool At(Place place) const {
        return whole_twip_lanes::SamePlace(place, beads_[n]);
    }

    /// Every bead's (left, top) as its sprite takes it, at 2k and 2k + 1: single precision,
    /// exact within the reach.
    [[nodiscard]] std::array<float, 2 * BeadCount> Singles() const {
        std::array<float, 2 * BeadCount> singles;
        for (std::size_t v = 0; v < BeadCount / 2; ++v) {
            whole_twip_lanes::StoreSingles(beads_[2 * v], beads_[2 * v + 1], &singles[4 * v]);
        }
        return singles;
    }

    /// Bead n now stands at (x, y), which may lie beyond WholeTwipReach: the contact test no
    /// longer holds it, and the whole-twip steps must end.
    void SetBeyondReach(std::int32_t n, std::int32_t x, std::int32_t y) {
        beads_[static_cast<std::size_t>(n)] = whole_twip_lanes::PlaceOf(x, y);
    }

    /// Bead n now stands at place, within WholeTwipReach.
    template <std::int32_t n>
    [[gnu::always_inline]] void Set(Place place) {
        beads_[n] = place;
        whole_twip_lanes::ContactTest::Set<n>(*this, place);
    }

    /// (x, y), within WholeTwipReach, as the ring keeps a place.
    [[nodiscard, gnu::always_inline]] static Place PlaceOf(std::int32_t x, std::int32_t y) {
        return whole_twip_lanes::PlaceOf(x, y);
    }

    /// Bit i set for every bead i but skip within the contact distance of (x, y), any 32-bit
    /// corner (the slid place may land beyond the reach).
    [[nodiscard, gnu::always_inline]] std::uint32_t Contacts(std::int32_t x, std::int32_t y, std::int32_t skip) const {
        return HitsAnywhere(x, y) & Others(skip);
    }

    /// Contacts of a place within WholeTwipReach on both axes, as every proposed place is.
    [[nodiscard, gnu::always_inline]] std::uint32_t Contacts(Place place, std::int32_t skip) const {
        return whole_twip_lanes::ContactTest::Hits(*this, place) & Others(skip);
    }

    /// Whether the beads in among touch the places first and second, both within WholeTwipReach,
    /// just as the bits of firstContacts and secondContacts tell. Bead by bead: where it matters
    /// among holds one or two, which cost less than a vector test of every bead for each place.
    [[nodiscard, gnu::always_inline]] bool TouchedAsBefore(const Place& first, std::uint32_t firstContacts,
                                                           const Place& second, std::uint32_t secondContacts,
                                                           std::uint32_t among) const {
        const std::int64_t firstX = whole_twip_lanes::Kept(first, Axis::Left);
        const std::int64_t firstY = whole_twip_lanes::Kept(first, Axis::Top);
        const std::int64_t secondX = whole_twip_lanes::Kept(second, Axis::Left);
        const std::int64_t secondY = whole_twip_lanes::Kept(second, Axis::Top);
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

    /// Keeps the places in memory from here on (whole_twip_lanes::KeepInMemory).
    [[gnu::always_inline]] void KeepInMemory() { whole_twip_lanes::KeepInMemory(*this); }

private:
    // The contact tests keep lanes of the places of their own: four beads a vector, or eight for the wide copy.
    friend struct whole_twip_lanes::ContactTest;
    friend struct WideContacts;

    // Any 32-bit coordinate as Touches takes it: biased as the ring keeps its places, so that a
    // corner tested against many beads is biased once.
    [[nodiscard, gnu::always_inline]] static constexpr std::int64_t Kept(std::int32_t coordinate) {
        return std::int64_t{coordinate} + whole_twip_lanes::PlaceBias;
    }

    // Whether bead k lies within the contact distance of the corner (Kept(x), Kept(y)), as Contacts tells it.
    [[nodiscard, gnu::always_inline]] bool Touches(std::int32_t k, std::int64_t keptX, std::int64_t keptY) const {
        const std::int64_t dx = keptX - KeptCoordinate(k, Axis::Left);
        const std::int64_t dy = keptY - KeptCoordinate(k, Axis::Top);
        return dx * dx + dy * dy < std::int64_t{ContactDistance} * ContactDistance;
    }

    // A coordinate of bead k's place as the ring keeps it, biased.
    [[nodiscard]] std::int32_t KeptCoordinate(std::int32_t k, Axis axis) const {
        return whole_twip_lanes::Kept(beads_[static_cast<std::size_t>(k)], axis);
    }

    // Every bead's bit but skip's.
    static constexpr std::uint32_t Others(std::int32_t skip) {
        return ((std::uint32_t{1} << BeadCount) - 1) & ~(std::uint32_t{1} << skip);
    }

    // Bit i set when bead i lies strictly within the contact distance of any 32-bit corner (x, y):
    // 64-bit squares hold every distance such a corner can have.
    [[nodiscard, gnu::always_inline]] std::uint32_t HitsAnywhere(std::int32_t x, std::int32_t y) const {
        std::uint32_t hits = 0;
        for (std::int32_t i = 0; i < BeadCount; ++i) {
            hits |= static_cast<std::uint32_t>(Touches(i, Kept(x), Kept(y))) << i;
        }
        return hits;
    }

    // What the primitives keep with the places (nothing, in plain integers), the places, and the
    // contact test's lanes of them (none, in plain integers).
    [[no_unique_address]] whole_twip_lanes::Constants constants_;
    Place beads_[BeadCount];
    [[no_unique_address]] whole_twip_lanes::ContactLanes contacts_;
};

}  // namespace korvelin
