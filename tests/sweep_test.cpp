// The relaxation sweep: its first steps, its whole course to rest, and single steps by hand.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "bead_fixture.hpp"
#include "ring/ring.hpp"
#include "ring/sweep.hpp"

namespace korvelin {
namespace {

using testing::FarApartWith;
using testing::StartingRing;

struct Place {
    float left;
    float top;
};

constexpr Place AfterSweep1[BeadCount] = {
    {806, 2434}, {799, 573},   {3003, 483},  {5276, 476},  {7440, 368},  {9528, 544},  {9602, 2526},
    {9727, 4675}, {9974, 6630}, {8091, 6890}, {5963, 6869}, {3616, 6813}, {959, 6760},  {787, 4478},
};

constexpr Place AtRest[BeadCount] = {
    {4146, 3373}, {4495, 3105}, {4908, 2953}, {5348, 2934}, {5782, 3007}, {6184, 3186}, {6552, 3428},
    {6659, 3855}, {6289, 4096}, {5887, 4275}, {5449, 4320}, {5012, 4231}, {4604, 4066}, {4253, 3800},
};

void ExpectPlaces(const SpriteStore& Image1, const Place (&expected)[BeadCount]) {
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        EXPECT_EQ(Image1(k).Left(), expected[k].left) << "bead " << k;
        EXPECT_EQ(Image1(k).Top(), expected[k].top) << "bead " << k;
    }
}

double Distance(const SpriteStore& Image1, std::int32_t a, std::int32_t b) {
    return std::hypot(static_cast<double>(Image1(a).Left()) - Image1(b).Left(),
                      static_cast<double>(Image1(a).Top()) - Image1(b).Top());
}

double ClosestPair(const SpriteStore& Image1) {
    double closest = std::numeric_limits<double>::infinity();
    for (std::int32_t a = 0; a <= LastBead; ++a) {
        for (std::int32_t b = a + 1; b <= LastBead; ++b) {
            closest = std::min(closest, Distance(Image1, a, b));
        }
    }
    return closest;
}

// One sweep taken bead by bead, as MoveObjects takes it, recording how each step ended.
struct SweepRecord {
    StepOutcome outcome[BeadCount];
    bool moved[BeadCount];
};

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
    int firstContactSweep = 0;
    int firstRefusalSweep = 0;
    int lastChangeSweep = 0;
    for (int sweep = 1; sweep <= 400; ++sweep) {
        const SweepRecord record = RecordedSweep(Image1);
        const int free = Count(record, StepOutcome::Free);
        const int moved = static_cast<int>(std::count(std::begin(record.moved), std::end(record.moved), true));
        if (sweep < 200) {
            ASSERT_EQ(free, BeadCount) << "sweep " << sweep;
            ASSERT_EQ(moved, BeadCount) << "sweep " << sweep;
        }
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
        if (moved != 0) {
            lastChangeSweep = sweep;
        }
        if (sweep >= 260) {
            ASSERT_EQ(Count(record, StepOutcome::Refused), BeadCount) << "sweep " << sweep;
        }
        ASSERT_GE(ClosestPair(Image1), 440.0) << "after sweep " << sweep;
    }
    EXPECT_EQ(firstContactSweep, 200);
    EXPECT_EQ(firstRefusalSweep, 203);
    EXPECT_EQ(lastChangeSweep, 259);
    ExpectPlaces(Image1, AtRest);
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        const double gap = Distance(Image1, k, PreCount(k + 1));
        EXPECT_GE(gap, 440.0) << k;
        EXPECT_LE(gap, 446.0) << k;
    }
}

}  // namespace
}  // namespace korvelin
