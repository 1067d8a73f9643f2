// Neighbour wrap and the contact test, including sprite lookup failures.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "bead_fixture.hpp"
#include "raised_kind.hpp"
#include "ring.hpp"

namespace korvelin {
namespace {

using testing::FarApartWith;
using testing::StartingRing;

// Wrapping by remainder would agree with the clamp at -1 and 14 but not further out: it would take
// -5 to 9 and 20 to 6, where the clamp gives 13 and 0.
TEST(PreCount, ClampsToTheFarEndAndTakesNoRemainder) {
    struct Case {
        std::int32_t xlong;
        std::int32_t expected;
    };
    for (const Case c :
         {Case{-1, 13}, Case{0, 0}, Case{1, 1}, Case{12, 12}, Case{13, 13}, Case{14, 0}, Case{-5, 13}, Case{20, 0},
          Case{std::numeric_limits<std::int32_t>::min(), 13}, Case{std::numeric_limits<std::int32_t>::max(), 0}}) {
        EXPECT_EQ(PreCount(c.xlong), c.expected) << c.xlong;
    }
}

TEST(PreCount, GivesEachBeadItsTwoRingNeighbours) {
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        // Adding 13 instead of taking 1 away keeps the left side of % from going negative: bead 0
        // gives 13 % 14 = 13, the last bead.
        EXPECT_EQ(PreCount(k - 1), (k + 13) % 14) << k;
        EXPECT_EQ(PreCount(k + 1), (k + 1) % 14) << k;
    }
}

// Bead 3 at (3000, 3000); everything else far off.
class ContactTest : public ::testing::Test {
protected:
    SpriteStore Image1 = FarApartWith({{3, 3000.0F, 3000.0F}});
};

TEST_F(ContactTest, TouchesOnlyStrictlyInsideTheContactDistance) {
    struct Case {
        double x;
        double y;
        std::int32_t expected;
    };
    // The contact distance is 440, and a corner exactly that far away is free. The second case
    // checks this on a slant: 264 and 352 off give 69696 + 123904 = 193600, which is 440 squared.
    // At 439.5 the corner touches, so the half twip must not be rounded up to 440 first.
    for (const Case c : {Case{3440.0, 3000.0, NoBead}, Case{3264.0, 3352.0, NoBead}, Case{3439.0, 3000.0, 3},
                         Case{3439.5, 3000.0, 3}, Case{2560.0, 3000.0, NoBead}, Case{3000.0, 2561.0, 3}}) {
        EXPECT_EQ(ObjectsPreInpoint(Image1, c.x, c.y, NoBead), c.expected) << c.x << ", " << c.y;
    }
}

TEST_F(ContactTest, LeavesOutTheNamedBeadOnlyWhenItNamesOne) {
    EXPECT_EQ(ObjectsPreInpoint(Image1, 3000.0, 3000.0, 3), NoBead);
    EXPECT_EQ(ObjectsPreInpoint(Image1, 3000.0, 3000.0, std::int16_t{3}), NoBead);
    // An index outside 0 to 13 leaves no bead out, so bead 3 is found at its own place, at
    // distance 0.
    for (const std::int32_t nobody : {NoBead, 14, -7}) {
        EXPECT_EQ(ObjectsPreInpoint(Image1, 3000.0, 3000.0, nobody), 3) << nobody;
    }
}

TEST(Contact, GivesTheLowestIndexNotTheNearest) {
    // From x = 3290 bead 2 is 290 away and bead 5 only 10, both in contact, so the lower index
    // wins. Bead 1 is lower still but 1710 away, so it does not count.
    const SpriteStore Image1 = FarApartWith({{2, 3000.0F, 3000.0F}, {5, 3300.0F, 3000.0F}, {1, 5000.0F, 3000.0F}});
    EXPECT_EQ(ObjectsPreInpoint(Image1, 3290.0, 3000.0, NoBead), 2);
    // A lower bead in contact wins over the named one's own place.
    const SpriteStore stacked = FarApartWith({{1, 3000.0F, 3100.0F}, {3, 3000.0F, 3000.0F}});
    EXPECT_EQ(ObjectsPreInpoint(stacked, 3000.0, 3000.0, NoBead), 1);
}

// Each bead has to name itself as the one left out, or it would touch itself at distance 0.
TEST(Contact, EveryStartingBeadIsFreeAtItsOwnPlace) {
    const SpriteStore Image1 = StartingRing();
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        EXPECT_EQ(ObjectsPreInpoint(Image1, Image1(k).Left(), Image1(k).Top(), k), NoBead) << k;
    }
}

TEST(Contact, RaisesWhenASpriteIsMissing) {
    SpriteStore Image1;
    Image1.Create(0, 0.0F, 0.0F);
    // The corner is far out of contact with sprite 0, so the search has to go on to an index that
    // has no sprite.
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(ObjectsPreInpoint(Image1, 5000.0, 5000.0, NoBead)); }),
              ErrorKind::Range);
}

TEST(Contact, AFarOutCornerIsTestedWithEveryExpressionChecked) {
    const SpriteStore Image1 = FarApartWith({{3, 3000.0F, 3000.0F}});
    // Far, but its squared distances still fit a double: no contact anywhere.
    EXPECT_EQ(ObjectsPreInpoint(Image1, 0x1p510, 3000.0, NoBead), NoBead);
    // So far that a squared distance overflows: raised, not taken for "no contact".
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(ObjectsPreInpoint(Image1, 0x1p520, 3000.0, NoBead)); }),
              ErrorKind::NonFinite);
    // A NaN compares false with everything, so an unchecked distance test would quietly report no
    // contact.
    for (const double corner : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(RaisedKind([&] { static_cast<void>(ObjectsPreInpoint(Image1, corner, 3000.0, NoBead)); }),
                  ErrorKind::NonFinite);
        EXPECT_EQ(RaisedKind([&] { static_cast<void>(ObjectsPreInpoint(Image1, 3000.0, corner, NoBead)); }),
                  ErrorKind::NonFinite);
    }
}

TEST(SpriteLookup, RaisesForAnIndexWithNoSpriteOrBeyondSixteenBits) {
    SpriteStore Image1 = StartingRing();
    EXPECT_EQ(Image1(std::int32_t{13}).Left(), 780.0F);
    // -1 and 14 lie just past either end and 32767 is the largest 16-bit index, while 32768 and
    // -40000 do not fit 16 bits. All give the same kind of error.
    for (const std::int32_t index : {-1, 14, 32767, 32768, -40000}) {
        EXPECT_EQ(RaisedKind([&] { static_cast<void>(Image1(index)); }), ErrorKind::Range) << index;
    }
    // Index 3 already has its sprite, and creating it a second time raises too.
    EXPECT_EQ(RaisedKind([&] { Image1.Create(3, 0.0F, 0.0F); }), ErrorKind::Range);
}

TEST(SpriteLookup, KeepsPlacesExactlyAsHandedOver) {
    SpriteStore Image1 = StartingRing();
    Image1(std::int32_t{4}).MoveToWholeTop(1234.5F, -77);
    EXPECT_EQ(Image1(std::int32_t{4}).Left(), 1234.5F);
    EXPECT_EQ(Image1(std::int32_t{4}).Top(), -77.0F);
    // These fractions are exact in single precision, so the top can pass through a double and
    // still compare equal.
    Image1(std::int32_t{4}).MoveTo(-0.25F, 6789.75);
    EXPECT_EQ(Image1(std::int32_t{4}).Left(), -0.25F);
    EXPECT_EQ(Image1(std::int32_t{4}).Top(), 6789.75F);
}

// The painter repaints when the count moves: a store that takes another's places, as the run loop takes the
// sweep's, has changed, even where the other store's own count is lower.
TEST(SpriteStore, TakingAnotherStoresPlacesCountsAsAChangeWhateverEitherCount) {
    SpriteStore Image1 = StartingRing();
    for (int move = 0; move < 5; ++move) {
        Image1(std::int32_t{4}).MoveTo(static_cast<float>(100 * move), 0.0F);
    }
    const SpriteStore fresh = StartingRing();
    ASSERT_LT(fresh.Changes(), Image1.Changes());
    const std::uint64_t before = Image1.Changes();
    // Copying the lower count along with the places would make the count go backwards.
    Image1 = fresh;
    EXPECT_GT(Image1.Changes(), before);
    SpriteStore other = StartingRing();
    const std::uint64_t otherBefore = other.Changes();
    other = Image1;
    EXPECT_GT(other.Changes(), otherBefore);
    // This asks for at least the source's count. That count has already risen above an earlier
    // one, so it is not zero and taking 1 away cannot wrap.
    EXPECT_GT(other.Changes(), Image1.Changes() - 1);
}

}  // namespace
}  // namespace korvelin
