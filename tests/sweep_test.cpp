// The relaxation sweep: its first steps, its whole course to rest, and single steps by hand.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>
#include <limits>

#include <gtest/gtest.h>

#include "bead_fixture.hpp"
#include "raised_kind.hpp"
#include "rest_ring.hpp"
#include "resting_sweep.hpp"
#include "ring.hpp"
#include "sweep.hpp"
#include "sweep_width.hpp"

namespace korvelin {
namespace {

using testing::FarApartWith;
using testing::StartingRing;

// A position in twips, held as float so that it compares exactly with the floats a sprite returns.
// As a plain aggregate it can be left as {}, which gives (0, 0); the event script further down
// uses that where no bead is carried.
struct Place {
    float left;
    float top;
};

// Whole-twip places after one sweep from StartingRing. The held-bead test reuses the table,
// because a hold that names no bead must give this same sweep.
constexpr std::array<Place, BeadCount> AfterSweep1{{
    {806, 2434},
    {799, 573},
    {3003, 483},
    {5276, 476},
    {7440, 368},
    {9528, 544},
    {9602, 2526},
    {9727, 4675},
    {9974, 6630},
    {8091, 6890},
    {5963, 6869},
    {3616, 6813},
    {959, 6760},
    {787, 4478},
}};

// The rest places by bead index, twips: a closed chain of touching beads mid-window.
constexpr std::array<Place, BeadCount> AtRest{{
    {4146, 3373},
    {4495, 3105},
    {4908, 2953},
    {5348, 2934},
    {5782, 3007},
    {6184, 3186},
    {6552, 3428},
    {6659, 3855},
    {6289, 4096},
    {5887, 4275},
    {5449, 4320},
    {5012, 4231},
    {4604, 4066},
    {4253, 3800},
}};

// Compares exactly, with no tolerance: one twip off is a failure. EXPECT rather than ASSERT lets
// one run list every bead that is out of place.
void ExpectPlaces(const SpriteStore& Image1, const std::array<Place, BeadCount>& expected) {
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        EXPECT_EQ(Image1(k).Left(), expected[static_cast<std::size_t>(k)].left) << "bead " << k;
        EXPECT_EQ(Image1(k).Top(), expected[static_cast<std::size_t>(k)].top) << "bead " << k;
    }
}

double Distance(const SpriteStore& Image1, std::int32_t a, std::int32_t b) {
    // Widening the first operand makes the subtraction run in double, so a distance close to 440
    // is not rounded to float before it is compared.
    return std::hypot(static_cast<double>(Image1(a).Left()) - Image1(b).Left(),
                      static_cast<double>(Image1(a).Top()) - Image1(b).Top());
}

double ClosestPair(const SpriteStore& Image1) {
    double closest = std::numeric_limits<double>::infinity();
    for (std::int32_t a = 0; a <= LastBead; ++a) {
        // Starting b at a + 1 visits each pair once, 91 pairs for 14 beads, and keeps a bead from
        // being measured against itself, which would give 0.
        for (std::int32_t b = a + 1; b <= LastBead; ++b) {
            closest = std::min(closest, Distance(Image1, a, b));
        }
    }
    return closest;
}

// One sweep taken bead by bead, as MoveObjects takes it, recording how each step ended.
struct SweepRecord {
    StepOutcome outcome[BeadCount];
    // Kept apart from outcome because a Free step need not change the place: with zero pull the
    // bead steps onto the spot it already holds.
    bool moved[BeadCount];
};

// Steps the beads in place and in ascending order, so a later bead sees the new places of the
// earlier ones. The order must stay that of MoveObjects, or the recorded course is no longer the
// one the sweep takes. No bead is held here.
SweepRecord RecordedSweep(SpriteStore& Image1) {
    SweepRecord record{};
    for (std::int32_t n = 0; n <= LastBead; ++n) {
        const Place before{Image1(n).Left(), Image1(n).Top()};
        record.outcome[n] = StepBead(Image1, n);
        record.moved[n] = Image1(n).Left() != before.left || Image1(n).Top() != before.top;
    }
    return record;
}

int Count(const SweepRecord& record, StepOutcome outcome) {
    return static_cast<int>(std::count(std::begin(record.outcome), std::end(record.outcome), outcome));
}

TEST(Sweep, FirstSweepStepsInPlace) {
    SpriteStore Image1 = StartingRing();
    MoveObjects(Image1, NoBead);
    ExpectPlaces(Image1, AfterSweep1);
    // Bead 13 saw beads 12 and 0 at their new places; with the old ones it would stand at (784, 4481).
    EXPECT_EQ(Image1(13).Left(), 787.0F);
    EXPECT_EQ(Image1(13).Top(), 4478.0F);
}

TEST(Sweep, BeadByBeadIsTheSameAsAWholeSweep) {
    SpriteStore whole = StartingRing();
    SpriteStore stepped = StartingRing();
    // 260 sweeps cover the whole course: free contraction, the first contact at sweep 200, the
    // last change at 259 and one sweep at rest. The two stores are compared once, after the last
    // sweep.
    for (int sweep = 1; sweep <= 260; ++sweep) {
        MoveObjects(whole, NoBead);
        static_cast<void>(RecordedSweep(stepped));
    }
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        ASSERT_EQ(whole(k).Left(), stepped(k).Left()) << k;
        ASSERT_EQ(whole(k).Top(), stepped(k).Top()) << k;
    }
}

TEST(Sweep, ContractsToRestOnTheKnownCourse) {
    SpriteStore Image1 = StartingRing();
    // Sweeps count from 1, so 0 in these three variables means "not seen yet".
    int firstContactSweep = 0;
    int firstRefusalSweep = 0;
    int lastChangeSweep = 0;
    for (int sweep = 1; sweep <= 400; ++sweep) {
        const SweepRecord record = RecordedSweep(Image1);
        const int free = Count(record, StepOutcome::Free);
        const int moved = static_cast<int>(std::count(std::begin(record.moved), std::end(record.moved), true));
        // Before the first contact every bead steps freely and also changes place, so the pull is
        // still large enough in each step to move a bead by at least one twip.
        if (sweep < 200) {
            ASSERT_EQ(free, BeadCount) << "sweep " << sweep;
            ASSERT_EQ(moved, BeadCount) << "sweep " << sweep;
        }
        // The first contact involves two beads, 7 and 13, which slide; the other twelve still step
        // freely in that sweep.
        if (sweep == 200) {
            EXPECT_EQ(record.outcome[7], StepOutcome::Slid);
            EXPECT_EQ(record.outcome[13], StepOutcome::Slid);
            EXPECT_EQ(free, BeadCount - 2);
        }
        if (firstContactSweep == 0 && free != BeadCount) {
            firstContactSweep = sweep;
        }
        if (firstRefusalSweep == 0 && Count(record, StepOutcome::Refused) != 0) {
            firstRefusalSweep = sweep;
        }
        // Overwritten by every sweep that moves something, so after the loop it holds the last
        // such sweep, unlike the two latches above, which keep the first.
        if (moved != 0) {
            lastChangeSweep = sweep;
        }
        // The last change falls in sweep 259, so from 260 on every step must be refused. Running
        // on to 400 shows that the rest state does not drift.
        if (sweep >= 260) {
            ASSERT_EQ(Count(record, StepOutcome::Refused), BeadCount) << "sweep " << sweep;
        }
        // Measured after the whole sweep and over all pairs, not just ring neighbours, since a
        // bead may also run into one from the far side of the ring.
        ASSERT_GE(ClosestPair(Image1), 440.0) << "after sweep " << sweep;
    }
    EXPECT_EQ(firstContactSweep, 200);
    EXPECT_EQ(firstRefusalSweep, 203);
    EXPECT_EQ(lastChangeSweep, 259);
    ExpectPlaces(Image1, AtRest);
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        // Bead 13 is paired with bead 0, which closes the ring; PreCount handles the index 14 that
        // k + 1 reaches there. The upper bound is tight: at rest beads 10 and 11 lie (437, 89)
        // apart, about 445.97 twips.
        const double gap = Distance(Image1, k, PreCount(k + 1));
        EXPECT_GE(gap, 440.0) << k;
        EXPECT_LE(gap, 446.0) << k;
    }
}

// The course every other test and the benchmark take their rest places from is this one.
TEST(Sweep, TheSharedRestCourseIsTheKnownOne) {
    EXPECT_EQ(testing::SweepToRest().movingSweeps, 259);
    ExpectPlaces(testing::RestRing(), AtRest);
}

struct SingleStep {
    // Also becomes the suffix of the GoogleTest case name, so it must be unique in the suite and
    // made of letters, digits or underscores.
    const char* name;
    std::vector<testing::PlacedBead> beads;
    StepOutcome outcome;
    Place bead5After;
};

// GoogleTest names a case by this, rather than by a dump of its bytes.
void PrintTo(const SingleStep& step, std::ostream* out) { *out << step.name; }

class SingleStepTest : public ::testing::TestWithParam<SingleStep> {};

TEST_P(SingleStepTest, Bead5StepsAsExpected) {
    SpriteStore Image1 = FarApartWith(GetParam().beads);
    EXPECT_EQ(StepBead(Image1, 5), GetParam().outcome);
    EXPECT_EQ(Image1(5).Left(), GetParam().bead5After.left);
    EXPECT_EQ(Image1(5).Top(), GetParam().bead5After.top);
}

// Expected places follow from the pull, the sum of both neighbours' offsets, and a step of a
// thirtieth of it. In SlidesAlongAContact the pull (300, 1200) leads to (3010, 3040), about 400
// from bead 9; dropping the part toward bead 9 leaves (3010, 3000). The refused slide stops there
// because bead 10 is 430 away. In the last case the pull is 12000 and the gap 700: 2388 results
// when gap times pull is divided by 440 squared, not by the gap squared, so more than the whole
// pull is taken off and the bead backs away.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleStepTest,
    ::testing::Values(
        SingleStep{"ZeroPullMovesToItsOwnPlace",
                   {{4, 2400, 3600}, {5, 3000, 3000}, {6, 3600, 2400}},
                   StepOutcome::Free,
                   {3000, 3000}},
        SingleStep{"ZeroPullNextToABeadIsRefused",
                   {{4, 2400, 3600}, {5, 3000, 3000}, {6, 3600, 2400}, {9, 3000, 3300}},
                   StepOutcome::Refused,
                   {3000, 3000}},
        SingleStep{"SlidesAlongAContact",
                   {{4, 2400, 3600}, {5, 3000, 3000}, {6, 3900, 3600}, {9, 3000, 3440}},
                   StepOutcome::Slid,
                   {3010, 3000}},
        SingleStep{"RefusedSlideTakesTheGapFromTheLowestIndex",
                   {{4, 2400, 3600}, {5, 3000, 3000}, {6, 3900, 3600}, {9, 3000, 3440}, {10, 3440, 3000}},
                   StepOutcome::Refused,
                   {3000, 3000}},
        SingleStep{"ExactlyTheContactDistanceIsFree",
                   {{4, 2400, 3600}, {5, 3000, 3000}, {6, 3600, 3600}, {9, 3000, 3480}},
                   StepOutcome::Free,
                   {3000, 3040}},
        SingleStep{"BacksAwayFromALongGap",
                   {{4, 9000, 2700}, {5, 3000, 3000}, {6, 9000, 3300}, {9, 3700, 3000}},
                   StepOutcome::Slid,
                   {2388, 3000}}),
    [](const ::testing::TestParamInfo<SingleStep>& step) { return std::string(step.param.name); });

TEST(SweepDeadBand, APullWithinFourteenTwipsMovesNothingAndHalfTwipsGoToEven) {
    struct Case {
        std::int32_t pull;
        float left;
        float expected;
    };
    // A pull of 15 is half a twip: 3001.5 goes to 3002, but 3000.5 goes to 3000. At 16 the step is
    // 0.53 and 3000 becomes 3001. At 45 both 3001.5 and 3002.5 end at 3002.
    std::vector<Case> cases{{15, 3001, 3002}, {15, 3000, 3000}, {-15, 3001, 3000}, {-15, 3000, 3000},
                            {16, 3000, 3001}, {45, 3000, 3002}, {45, 3001, 3002}};
    // The largest step in this band is 14 / 30, about 0.47 twips, which rounds back to the start.
    // An odd and an even start are both tried because ties depend on parity.
    for (std::int32_t pull = -14; pull <= 14; ++pull) {
        cases.push_back({pull, 3000, 3000});
        cases.push_back({pull, 3001, 3001});
    }
    for (const Case c : cases) {
        // Neighbours placed so that bead 5's horizontal pull is c.pull and its vertical pull 0,
        // once along Left and once, mirrored, along Top.
        const float offset = static_cast<float>(c.pull);
        // The offsets -1000 and 1000 + pull add up to the pull, while 600 below and 600 above
        // cancel vertically.
        SpriteStore across = FarApartWith(
            {{4, c.left - 1000, 3600}, {5, c.left, 3000}, {6, c.left + 1000 + offset, 2400}});
        static_cast<void>(StepBead(across, 5));
        EXPECT_EQ(across(5).Left(), c.expected) << "pull " << c.pull << " from " << c.left;
        EXPECT_EQ(across(5).Top(), 3000.0F);
        SpriteStore down = FarApartWith(
            {{4, 3600, c.left - 1000}, {5, 3000, c.left}, {6, 2400, c.left + 1000 + offset}});
        static_cast<void>(StepBead(down, 5));
        EXPECT_EQ(down(5).Top(), c.expected) << "pull " << c.pull << " from " << c.left;
        EXPECT_EQ(down(5).Left(), 3000.0F);
    }
}

TEST(Sweep, TheHeldBeadStaysWhileItsNeighboursFollowItAndKeepTheirDistance) {
    SpriteStore Image1 = StartingRing();
    const SpriteStore start = Image1;
    for (int sweep = 1; sweep <= 400; ++sweep) {
        MoveObjects(Image1, 5);
        // Exact equality from the first sweep on: a free first sweep would already have taken bead
        // 5 to (9528, 544).
        ASSERT_EQ(Image1(5).Left(), 9600.0F);
        ASSERT_EQ(Image1(5).Top(), 480.0F);
        ASSERT_GE(ClosestPair(Image1), 440.0) << "after sweep " << sweep;
    }
    EXPECT_LT(Distance(Image1, 4, 5), Distance(start, 4, 5));
    EXPECT_LT(Distance(Image1, 6, 5), Distance(start, 6, 5));
    // Outside 0 ... 13 the hold names no bead: the sweep is the free one.
    for (const std::int32_t nobody : {NoBead, 14, -7}) {
        SpriteStore free = StartingRing();
        MoveObjects(free, nobody);
        ExpectPlaces(free, AfterSweep1);
    }
}

TEST(Sweep, RaisesInsteadOfWrappingWhenBeadsLieFarApart) {
    // Neighbours 2e9 twips off: the pull itself leaves the 32-bit range.
    SpriteStore pull = FarApartWith({{4, 2.0e9F, 0}, {5, 0, 0}, {6, 2.0e9F, 0}});
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(StepBead(pull, 5)); }), ErrorKind::Overflow);
    // A pull of 2e8 toward a bead in the way: gap times pull leaves the range.
    SpriteStore product = FarApartWith({{4, 1.0e8F, 0}, {5, 0, 0}, {6, 1.0e8F, 0}, {9, 6666767, 0}});
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(StepBead(product, 5)); }), ErrorKind::Overflow);
    // The raise must come before the sprite is touched, so the bead still stands at its old place.
    EXPECT_EQ(product(5).Left(), 0.0F);
}

TEST(RestingSweep, GivesTheSamePlacesAsRunningEverySweep) {
    SpriteStore everySweep = StartingRing();
    SpriteStore resting = StartingRing();
    // One object serves all 2000 sweeps, so whatever it keeps from one sweep to the next has to
    // stay right through holds, carries and releases.
    RestingSweep sweep;
    // A script of holds and carried beads between sweeps: (from sweep, hold, bead carried to a place).
    struct Event {
        int atSweep;
        std::int32_t hold;
        std::int32_t carried;
        Place to;
    };
    // The first event comes after the ring has come to rest at sweep 259. The carry at 700 shifts
    // the held bead by just 15 twips, and the one at 1200 takes bead 12 to a negative Left.
    const Event script[] = {{300, 5, NoBead, {}},      {320, 5, 5, {8000, 1000}},     {700, 5, 5, {8000, 1015}},
                            {710, NoBead, NoBead, {}}, {1200, 12, 12, {-3000, 9000}}, {1500, NoBead, NoBead, {}}};
    std::int32_t hold = NoBead;
    for (int n = 1; n <= 2000; ++n) {
        for (const Event& event : script) {
            if (event.atSweep == n) {
                // Events apply before the sweep of their number. The hold lasts until the next
                // event, while a carry happens once.
                hold = event.hold;
                if (event.carried != NoBead) {
                    // Both stores get the same move, so a difference between them can come only
                    // from the way they are swept.
                    everySweep(event.carried).MoveTo(event.to.left, static_cast<double>(event.to.top));
                    resting(event.carried).MoveTo(event.to.left, static_cast<double>(event.to.top));
                }
            }
        }
        MoveObjects(everySweep, hold);
        sweep.MoveObjects(resting, hold);
        ASSERT_TRUE(resting.SamePlacesAs(everySweep)) << "after sweep " << n;
    }
}

TEST(Sweep, RaisesWhenTheSlideSumLeavesTheRangeThoughEachProductFits) {
    // Pull (210000, 210000) toward bead 9 at (7000, 7000): each product 1.47e9, the sum 2.94e9.
    SpriteStore Image1 = FarApartWith({{4, 105000, 105000}, {5, 0, 0}, {6, 105000, 105000}, {9, 7000, 7000}});
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(StepBead(Image1, 5)); }), ErrorKind::Overflow);
}

TEST(Sweep, AStepBeyondSinglePrecisionIsTestedWhereTheSpriteWillHoldIt) {
    // Bead 1's step goes to 2^30 + 68, 444 twips from bead 7; a float holds it as 2^30 + 128,
    // 384 twips from bead 7. Tested as held, the place is in contact.
    SpriteStore Image1 = FarApartWith({{0, 0x1p30F - 12800.0F, 0.0F},
                                       {1, 0x1p30F, 0.0F},
                                       {2, 0x1p30F + 14848.0F, 0.0F},
                                       {7, 0x1p30F + 512.0F, 0.0F}});
    static_cast<void>(StepBead(Image1, 1));
    // Checks the distance and not the outcome: a slide and a refusal are both acceptable as long
    // as the stored place keeps 440 twips.
    EXPECT_GE(Distance(Image1, 1, 7), 440.0);
}

#if KORVELIN_WIDE_SWEEP
TEST(SweepWidths, TheWideCopyRunsWhereverTheProcessorHasAvx2) {
    // Otherwise the differential test would hold the narrow copy to the plain sweep twice.
    __builtin_cpu_init();
    // Comparing two truth values checks both directions: wide with AVX2, and not wide without it.
    EXPECT_EQ(WidestSweep() == SweepWidth::Wide, __builtin_cpu_supports("avx2") != 0);
    EXPECT_EQ(SweepWidthInUse(), WidestSweep());
}
#endif

}  // namespace
}  // namespace korvelin
