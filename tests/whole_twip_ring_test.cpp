// The whole-twip ring over this processor's primitives: the places it reads and hands back, and its contact test.
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "constants.hpp"
#include "float_bits.hpp"
#include "sprites.hpp"
#include "whole_twip_arithmetic.hpp"
#include "whole_twips.hpp"

namespace korvelin {
namespace {

using Places = std::array<float, 2 * BeadCount>;

// Sprites whose (left, top) are places[2 k] and places[2 k + 1], bit for bit.
std::array<Sprite, BeadCount> SpritesAt(const Places& places) {
    std::array<Sprite, BeadCount> sprites;
    static_assert(sizeof sprites == sizeof places);
    // Sprites are trivially copyable: their bytes are their places.
    std::memcpy(static_cast<void*>(sprites.data()), places.data(), sizeof places);
    return sprites;
}

// Whole twips within the reach, every coordinate its own, both ends of the reach among them.
Places WholePlaces() {
    Places places{};
    for (std::size_t i = 0; i < places.size(); ++i) {
        places[i] = static_cast<float>(1000 * static_cast<std::int32_t>(i) - 13000);
    }
    places.front() = -static_cast<float>(WholeTwipReach);
    places.back() = static_cast<float>(WholeTwipReach);
    return places;
}

TEST(WholeTwipRing, HandsBackEveryWholeTwipItReadsBitForBit) {
    const Places places = WholePlaces();
    WholeTwipRing ring;
    ASSERT_TRUE(ring.Read(SpritesAt(places)));
    const Places singles = ring.Singles();
    for (std::int32_t k = 0; k < BeadCount; ++k) {
        const auto left = static_cast<std::size_t>(2 * k);
        EXPECT_EQ(FloatBits(singles[left]), FloatBits(places[left])) << "bead " << k;
        EXPECT_EQ(FloatBits(singles[left + 1]), FloatBits(places[left + 1])) << "bead " << k;
        EXPECT_EQ(ring.Left(k), static_cast<std::int32_t>(places[left])) << "bead " << k;
        EXPECT_EQ(ring.Top(k), static_cast<std::int32_t>(places[left + 1])) << "bead " << k;
    }
}

TEST(WholeTwipRing, LeavesEveryOtherPlaceToTheGeneralSteps) {
    constexpr float Reach = WholeTwipReach;
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    // On every coordinate of every bead, so that each lane of the read meets it.
    for (const float odd : {Reach + 1, -Reach - 1, Reach + 0.5F, 0.5F, -0.5F, -0.0F, 3.0e9F, -3.0e9F, Infinity,
                            -Infinity, std::numeric_limits<float>::quiet_NaN()}) {
        for (std::size_t i = 0; i < 2 * BeadCount; ++i) {
            Places places = WholePlaces();
            places[i] = odd;
            WholeTwipRing ring;
            EXPECT_FALSE(ring.Read(SpritesAt(places))) << odd << " at coordinate " << i;
        }
    }
}

// Whether the contact test of places within the reach tells, for corners round every bead on
// both sides of the contact distance, what the test of any corner tells, and what the distance does.
::testing::AssertionResult ContactsAgree(const WholeTwipRing& ring) {
    for (std::int32_t k = 0; k < BeadCount; ++k) {
        for (const std::int32_t dx : {-441, -440, -439, 0, 300, 439, 440}) {
            for (const std::int32_t dy : {-440, -300, 0, 1, 439, 441}) {
                const std::int32_t x = ring.Left(k) + dx;
                const std::int32_t y = ring.Top(k) + dy;
                if (!WithinWholeTwipReach(x, y)) {
                    continue;
                }
                const std::int32_t skip = (k + 5) % BeadCount;
                const std::uint32_t lanes = ring.Contacts(WholeTwipRing::PlaceOf(x, y), skip);
                const std::uint32_t anywhere = ring.Contacts(x, y, skip);
                const bool near = dx * dx + dy * dy < ContactDistance * ContactDistance;
                if (lanes != anywhere || ((lanes >> k) & 1) != static_cast<std::uint32_t>(near)) {
                    return ::testing::AssertionFailure() << "round bead " << k << " at (" << x << ", " << y
                                                         << "): " << lanes << " against " << anywhere;
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Bead n moves next to the one after it, within the reach, so that its lane must follow it.
template <std::int32_t n>
void MoveNextToTheBeadAfter(WholeTwipRing& ring) {
    ring.Set<n>(WholeTwipRing::PlaceOf(ring.Left(BeadAfter(n)) + 100, ring.Top(BeadAfter(n)) - 200));
    EXPECT_TRUE(ContactsAgree(ring)) << "after bead " << n << " moved";
}

template <std::int32_t... n>
void MoveEachInTurn(WholeTwipRing& ring, std::integer_sequence<std::int32_t, n...> /*beads*/) {
    (MoveNextToTheBeadAfter<n>(ring), ...);
}

TEST(WholeTwipRing, TestsContactsAsAnyCornerIsTestedAfterTheReadAndEveryMove) {
    WholeTwipRing ring;
    ASSERT_TRUE(ring.Read(SpritesAt(WholePlaces())));
    EXPECT_TRUE(ContactsAgree(ring)) << "as read";
    MoveEachInTurn(ring, std::make_integer_sequence<std::int32_t, BeadCount>());
}

}  // namespace
}  // namespace korvelin
