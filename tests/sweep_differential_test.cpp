// The sweep against the straightforward yardstick: the same places bit for bit after every
// sweep and the same errors, over the course, the creeping hold, holds, packed and random
// rings, and both sides of the edge where whole-twip places hand over to places of any size.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bead_fixture.hpp"
#include "creeping_hold.hpp"
#include "float_bits.hpp"
#include "layout.hpp"
#include "plain_sweep.hpp"
#include "repeating_course.hpp"
#include "rest_ring.hpp"
#include "resting_sweep.hpp"
#include "sweep.hpp"
#include "sweep_width.hpp"
#include "whole_twip_arithmetic.hpp"

namespace korvelin {
namespace {

using testing::RestRing;
using testing::StartingRing;

// What one sweep did: the error it raised, if any (its words name the kind and the values).
std::optional<std::string> SweepOnce(void (*sweep)(SpriteStore&, std::int32_t), SpriteStore& Image1,
                                     std::int32_t hold) {
    try {
        sweep(Image1, hold);
    } catch (const RuntimeError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

std::string PlacesText(const SpriteStore& Image1) {
    std::ostringstream text;
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        text << ' ' << k << ":(" << Image1(k).Left() << ',' << Image1(k).Top() << ')';
    }
    return text.str();
}

bool SameBits(const SpriteStore& a, const SpriteStore& b) {
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        if (FloatBits(a(k).Left()) != FloatBits(b(k).Left()) || FloatBits(a(k).Top()) != FloatBits(b(k).Top())) {
            return false;
        }
    }
    return true;
}

// Runs the sweep, the sweep that remembers its refusals from one sweep to the next, and the
// yardstick from the same places for `sweeps` sweeps, or until they raise; returns how many
// sweeps raised (0 or 1), after asserting they agree at every sweep.
int ExpectSameSweeps(const SpriteStore& start, std::int32_t hold, int sweeps, const std::string& label) {
    SpriteStore fast = start;
    SpriteStore remembering = start;
    SweepMemory memory;
    SpriteStore plain = start;
    for (int sweep = 1; sweep <= sweeps; ++sweep) {
        const std::optional<std::string> fastError = SweepOnce(MoveObjects, fast, hold);
        std::optional<std::string> rememberingError;
        try {
            MoveObjects(remembering, hold, memory);
        } catch (const RuntimeError& error) {
            rememberingError = std::string(error.what());
        }
        const std::optional<std::string> plainError = SweepOnce(PlainMoveObjects, plain, hold);
        EXPECT_EQ(fastError, plainError) << label << ", sweep " << sweep;
        EXPECT_EQ(rememberingError, plainError) << label << ", sweep " << sweep;
        EXPECT_TRUE(SameBits(fast, plain))
            << label << ", sweep " << sweep << "\n sweep:" << PlacesText(fast) << "\n plain:" << PlacesText(plain);
        EXPECT_TRUE(SameBits(remembering, plain))
            << label << ", sweep " << sweep << "\n remembering:" << PlacesText(remembering)
            << "\n plain:" << PlacesText(plain);
        // The store counts each move that changes a place: a sweep that writes its places at
        // its end must count the same moves as one that moves each sprite as it goes.
        EXPECT_EQ(fast.Changes(), plain.Changes()) << label << ", sweep " << sweep;
        EXPECT_EQ(remembering.Changes(), plain.Changes()) << label << ", sweep " << sweep;
        if (fastError != plainError || rememberingError != plainError || !SameBits(fast, plain) ||
            !SameBits(remembering, plain) || fast.Changes() != plain.Changes() ||
            remembering.Changes() != plain.Changes()) {
            return 0;
        }
        if (fastError) {
            return 1;
        }
    }
    return 0;
}

SpriteStore WithPlaces(const std::vector<std::pair<float, float>>& places) {
    SpriteStore Image1 = StartingRing();
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        Image1(k).MoveTo(places[static_cast<std::size_t>(k)].first,
                         static_cast<double>(places[static_cast<std::size_t>(k)].second));
    }
    return Image1;
}

TEST(WholeTwips, TheStepRoundsLikeTheDoubleExpressionForEveryPullInReach) {
    for (const std::int32_t place :
         {-WholeTwipReach, -WholeTwipReach + 1, -2, -1, 0, 1, 2, 3000, 3001, WholeTwipReach - 1, WholeTwipReach}) {
        for (std::int32_t pull = -4 * WholeTwipReach; pull <= 4 * WholeTwipReach; ++pull) {
            const std::int32_t expected = RoundToInt32(pull / RelaxDivisor + place);
            ASSERT_EQ(WholeTwipStep(pull, place), expected) << "pull " << pull << " from " << place;
        }
    }
}

#if defined(__SSE2__)
TEST(WholeTwips, ThePairedStepRoundsLikeTheDoubleExpressionForEveryPullABeadCanMeet) {
    // The left in lane 0 and the top in lane 2, each from its own place and pull: the top's
    // pull runs the other way, so that no lane can lean on the other's value.
    const auto stepped = [](std::int32_t place, std::int32_t pull, std::int32_t topPlace, std::int32_t topPull) {
        // The ring hands the step biased places, and takes the new ones back biased alike.
        using whole_twip_pair::PlaceBias;
        const auto sum = [](std::int32_t at, std::int32_t by) {
            return 30 * (at + PlaceBias) + by + whole_twip_pair::Offset;
        };
        alignas(16) std::int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes),
                        WholeTwipStepPair(_mm_setr_epi32(sum(place, pull), -1, sum(topPlace, topPull), -1)));
        return std::pair{lanes[0] - PlaceBias, lanes[2] - PlaceBias};
    };
    for (const std::int32_t place :
         {-WholeTwipReach, -WholeTwipReach + 1, -2, -1, 0, 1, 2, 3000, 3001, WholeTwipReach - 1, WholeTwipReach}) {
        // Two neighbours within the reach pull by at most 2 x WholeTwipReach beyond twice the place.
        const std::int32_t topPlace = -place / 3;
        for (std::int32_t pull = -2 * WholeTwipReach - 2 * place; pull <= 2 * WholeTwipReach - 2 * place; ++pull) {
            const std::int32_t topPull = std::clamp(-pull, -2 * WholeTwipReach - 2 * topPlace,
                                                    2 * WholeTwipReach - 2 * topPlace);
            const auto [left, top] = stepped(place, pull, topPlace, topPull);
            ASSERT_EQ(left, RoundToInt32(pull / RelaxDivisor + place)) << "pull " << pull << " from " << place;
            ASSERT_EQ(top, RoundToInt32(topPull / RelaxDivisor + topPlace))
                << "pull " << topPull << " from " << topPlace;
        }
    }
}
#endif

TEST(WholeTwips, TheSlidPlaceRoundsLikeTheDoubleExpressionAndLeavesExactHalvesToIt) {
    const auto doubleSlid = [](std::int32_t pull, std::int32_t gap, std::int32_t along, std::int32_t place) {
        const double Slide = static_cast<double>(along) / ContactDistanceSquared;
        return RoundToInt32((pull - gap * Slide) / RelaxDivisor + place);
    };
    std::mt19937 random(1220);
    // The largest gap and slide sum a whole-twip step can meet.
    constexpr std::int32_t Gap = 440 + 4 * WholeTwipReach / 30 + 1;
    std::uniform_int_distribution<std::int32_t> pulls(-4 * WholeTwipReach, 4 * WholeTwipReach);
    std::uniform_int_distribution<std::int32_t> gaps(-Gap, Gap);
    std::uniform_int_distribution<std::int32_t> places(-WholeTwipReach, WholeTwipReach);
    int halves = 0;
    for (int sample = 0; sample < 2000000; ++sample) {
        const std::int32_t pull = pulls(random);
        const std::int32_t gap = gaps(random);
        // Along as a real step makes it (the gap on one axis, a second axis's share added),
        // and now and then the sum that puts the slid place on a half twip.
        std::int32_t along = gap * pull + gaps(random) * (pulls(random) % 4096);
        if (sample % 8 == 0 && gap != 0) {
            const std::int64_t half = (2 * std::int64_t{sample % 1000} + 1) * (30 * 193600 / 2);
            const std::int64_t rest = std::int64_t{pull} * 193600 - half;
            if (rest % gap == 0) {
                along = static_cast<std::int32_t>(rest / gap);
            }
        }
        const std::int32_t place = places(random);
        const std::optional<std::int32_t> slid = WholeTwipSlide(pull, gap, along, place);
        const std::int64_t numerator = std::int64_t{pull} * 193600 - std::int64_t{gap} * along;
        const bool half = 2 * (numerator % (30 * 193600)) == 30 * 193600 ||
                          2 * (numerator % (30 * 193600)) == -30 * 193600;
        ASSERT_EQ(slid.has_value(), !half) << pull << " " << gap << " " << along;
        if (slid) {
            ASSERT_EQ(*slid, doubleSlid(pull, gap, along, place)) << pull << " " << gap << " " << along;
        } else {
            ++halves;
        }
    }
    EXPECT_GT(halves, 100);
}

// Each differential test runs once for every copy of the whole-twip steps this processor runs.
class SweepDifferential : public ::testing::TestWithParam<SweepWidth> {
protected:
    void SetUp() override { UseSweepWidth(GetParam()); }
    void TearDown() override { UseSweepWidth(WidestSweep()); }
};

std::vector<SweepWidth> WidthsThatRunHere() {
    if (WidestSweep() == SweepWidth::Wide) {
        return {SweepWidth::Narrow, SweepWidth::Wide};
    }
    return {SweepWidth::Narrow};
}

INSTANTIATE_TEST_SUITE_P(EveryCopy, SweepDifferential, ::testing::ValuesIn(WidthsThatRunHere()),
                         [](const ::testing::TestParamInfo<SweepWidth>& width) {
                             return width.param == SweepWidth::Wide ? "Wide" : "Narrow";
                         });

TEST_P(SweepDifferential, TheCourseFromTheStartToRestAndBeyond) {
    ExpectSameSweeps(StartingRing(), NoBead, 400, "no hold");
}

TEST_P(SweepDifferential, TheCreepingHoldFoundFromTheRestRing) {
    const SpriteStore& rest = RestRing();
    const std::optional<testing::CreepingHold> hold = testing::FindCreepingHold(rest);
    ASSERT_TRUE(hold.has_value()) << "no creeping hold found round the rest ring";
    SpriteStore start = rest;
    start(hold->bead).MoveTo(hold->left, static_cast<double>(hold->top));
    // From the moment it is put down, through the settling and many periods.
    ExpectSameSweeps(start, hold->bead, testing::CreepingHold::SettlingSweeps + 50 * testing::CreepingHold::Period,
                     "creeping hold of bead " + std::to_string(hold->bead));
    const std::optional<SpriteStore> settled = hold->Settled(rest);
    ASSERT_TRUE(settled.has_value());
    EXPECT_TRUE(hold->KeepsItsPeriod(*settled));
}

// The run loop's sweep, which skips a sweep at rest and replays a course that repeats, and the
// yardstick, over the same places: each change between sweeps is made to both.
class RunLoopAgainstYardstick {
public:
    explicit RunLoopAgainstYardstick(const SpriteStore& start) : runLoop_(start), plain_(start) {}

    // Sweeps both `sweeps` times with this hold, expecting the same places and count of moves
    // after each; false at the first difference.
    bool Sweep(std::int32_t hold, int sweeps, const std::string& label) {
        for (int sweep = 1; sweep <= sweeps; ++sweep) {
            sweep_.MoveObjects(runLoop_, hold);
            PlainMoveObjects(plain_, hold);
            if (!SameBits(runLoop_, plain_) || runLoop_.Changes() != plain_.Changes()) {
                ADD_FAILURE() << label << ", sweep " << sweep << "\n run loop:" << PlacesText(runLoop_)
                              << "\n plain:" << PlacesText(plain_);
                return false;
            }
        }
        return true;
    }

    // Moves bead k of both stores, as a drag does.
    void Carry(std::int32_t k, float left, float top) {
        runLoop_(k).MoveTo(left, static_cast<double>(top));
        plain_(k).MoveTo(left, static_cast<double>(top));
    }

    // Gives both stores these places at once, as assigning a store does.
    void Assign(const SpriteStore& places) {
        runLoop_ = places;
        plain_ = places;
    }

    const SpriteStore& Places() const { return plain_; }
    std::int32_t RepeatingPeriod() const { return sweep_.RepeatingPeriod(); }

private:
    RestingSweep sweep_;
    SpriteStore runLoop_;
    SpriteStore plain_;
};

TEST_P(SweepDifferential, TheRunLoopsSweepThroughLongCreepingHoldsWithDragsAndReleases) {
    const SpriteStore& rest = RestRing();
    const std::optional<testing::CreepingHold> hold = testing::FindCreepingHold(rest);
    ASSERT_TRUE(hold.has_value()) << "no creeping hold found round the rest ring";
    const std::int32_t bead = hold->bead;
    constexpr int Period = testing::CreepingHold::Period;
    constexpr int Settling = testing::CreepingHold::SettlingSweeps;
    // Long enough for a course to settle and for its period to be found and replayed many times.
    constexpr int Long = Settling + 40 * Period + 3;
    const SpriteStore settled = hold->Settled(rest).value();
    RunLoopAgainstYardstick run(rest);
    // The periods replayed at the end of each long hold: other holds than the one searched for
    // come about on the way, and repeat with periods of their own.
    std::set<std::int32_t> periods;
    const auto longHold = [&](std::int32_t held, const std::string& label) {
        const bool same = run.Sweep(held, Long, label);
        periods.insert(run.RepeatingPeriod());
        return same;
    };

    run.Carry(bead, hold->left, hold->top);
    ASSERT_TRUE(longHold(bead, "put down"));
    EXPECT_EQ(run.RepeatingPeriod(), Period) << "the creeping hold's course was not replayed";
    // A move to where the bead stands changes no place: the course goes on being replayed.
    run.Carry(bead, hold->left, hold->top);
    ASSERT_TRUE(run.Sweep(bead, 5, "carried where it stands"));
    EXPECT_EQ(run.RepeatingPeriod(), Period);
    // Carried off and back while the course is replayed, at every point of the period.
    for (int offset = 0; offset < Period; ++offset) {
        const std::string label = "carried off " + std::to_string(offset) + " sweeps into the period";
        run.Assign(settled);
        ASSERT_TRUE(run.Sweep(bead, 3 * RepeatingCourse::LongestPeriod + offset, label));
        EXPECT_EQ(run.RepeatingPeriod(), Period) << label;
        run.Carry(bead, hold->left + 15, hold->top - 30);
        ASSERT_TRUE(run.Sweep(bead, offset + 1, label));
        run.Carry(bead, hold->left, hold->top);
        ASSERT_TRUE(longHold(bead, label + " and back"));
    }
    // Another bead moved while the hold goes on, as nothing in the run loop does.
    run.Assign(settled);
    ASSERT_TRUE(longHold(bead, "settled again"));
    const std::int32_t other = BeadAfter(BeadAfter(bead));
    run.Carry(other, run.Places()(other).Left() + 1, run.Places()(other).Top());
    ASSERT_TRUE(longHold(bead, "another bead nudged"));
    // Released for a few sweeps and pressed again where it was left; the hold passed to
    // another bead without a move.
    run.Assign(settled);
    ASSERT_TRUE(longHold(bead, "settled before the release"));
    ASSERT_TRUE(run.Sweep(NoBead, 3, "released"));
    EXPECT_EQ(run.RepeatingPeriod(), 0);
    ASSERT_TRUE(longHold(bead, "pressed again"));
    ASSERT_TRUE(longHold(other, "held by another bead"));
    // Released until the ring rests, then put down at the hold's place once more.
    ASSERT_TRUE(run.Sweep(NoBead, 2000, "released to rest"));
    run.Carry(bead, hold->left, hold->top);
    ASSERT_TRUE(longHold(bead, "put down after rest"));

    periods.erase(0);
    periods.erase(1);
    EXPECT_GE(periods.size(), 2U) << "no course but the one searched for was replayed";
}

TEST_P(SweepDifferential, EveryBeadHeldFromTheStartAndAtRest) {
    const SpriteStore& rest = RestRing();
    for (std::int32_t hold = -2; hold <= BeadCount + 1; ++hold) {
        ExpectSameSweeps(StartingRing(), hold, 300, "held from the start: " + std::to_string(hold));
        for (const auto& [dx, dy] :
             std::vector<std::pair<float, float>>{{0, 0}, {700, -300}, {-1500, 2500}, {0.5F, 3}}) {
            if (hold < 0 || hold > LastBead) {
                continue;
            }
            SpriteStore moved = rest;
            moved(hold).MoveTo(rest(hold).Left() + dx, static_cast<double>(rest(hold).Top() + dy));
            ExpectSameSweeps(moved, hold, 200, "held at rest: " + std::to_string(hold));
            ExpectSameSweeps(moved, NoBead, 200, "let go at rest: " + std::to_string(hold));
        }
    }
}

TEST_P(SweepDifferential, PackedRings) {
    // Grids at and just under the contact distance, rows shifted, in index orders that pull
    // neighbours across the pack: every step meets contacts, slides and refusals.
    std::mt19937 random(440);
    for (const float spacing : {440.0F, 441.0F, 439.0F, 300.0F, 445.0F, 600.0F}) {
        for (int order = 0; order < 40; ++order) {
            std::vector<std::pair<float, float>> places;
            for (int k = 0; k < BeadCount; ++k) {
                const float row = static_cast<float>(k / 4);
                const float column = static_cast<float>(k % 4) + (k / 4 % 2 == 1 ? 0.5F : 0.0F);
                places.emplace_back(std::round(4000 + column * spacing), std::round(3000 + row * spacing * 0.87F));
            }
            if (order > 0) {
                std::shuffle(places.begin(), places.end(), random);
            }
            const auto hold = static_cast<std::int32_t>(random() % 16) - 1;
            ExpectSameSweeps(WithPlaces(places), hold, 150, "packed " + std::to_string(spacing));
        }
    }
}

TEST_P(SweepDifferential, RandomRingsWholeAndFractionalNearAndFar) {
    std::mt19937 random(20261221);
    const float spans[] = {1500.0F, 2000.0F, 6000.0F, 16000.0F, 20000.0F, 1.0e6F, 4.0e8F, 9.0e8F};
    int raised = 0;
    for (int ring = 0; ring < 4000; ++ring) {
        const float span = spans[ring % 8];
        std::uniform_real_distribution<float> place(-span, span);
        std::vector<std::pair<float, float>> places;
        for (int k = 0; k < BeadCount; ++k) {
            // Whole twips mostly, as the sweep hands over; fractions as a drag may leave.
            const bool whole = ring % 4 != 3;
            const float left = whole ? std::round(place(random)) : place(random);
            places.emplace_back(left, std::round(place(random)));
        }
        const auto hold = static_cast<std::int32_t>(random() % 17) - 2;
        raised += ExpectSameSweeps(WithPlaces(places), hold, 30, "random ring " + std::to_string(ring));
    }
    // Far rings raise, so the errors were compared too.
    EXPECT_GT(raised, 50);
}

TEST_P(SweepDifferential, BothSidesOfTheWholeTwipReach) {
    // Places right at the reach and just past it, whole and not, on either side of zero; and
    // rings whose steps carry a bead across the edge in the middle of a sweep.
    constexpr auto Reach = static_cast<float>(WholeTwipReach);
    for (const float edge : {Reach - 1, Reach, Reach + 1, Reach + 0.5F, Reach - 0.5F}) {
        for (const float sign : {1.0F, -1.0F}) {
            for (std::int32_t bead = 0; bead <= LastBead; ++bead) {
                SpriteStore Image1 = RestRing();
                Image1(bead).MoveTo(sign * edge, static_cast<double>(Image1(bead).Top()));
                ExpectSameSweeps(Image1, NoBead, 120, "left at " + std::to_string(sign * edge));
                Image1 = RestRing();
                Image1(bead).MoveTo(Image1(bead).Left(), static_cast<double>(sign * edge));
                ExpectSameSweeps(Image1, NoBead, 120, "top at " + std::to_string(sign * edge));
            }
        }
    }
    // A ring laid along the edge, pulled outward by a neighbour beyond it: beads cross the
    // edge one by one, in the middle of sweeps, and come back.
    for (const float offset : {-600.0F, -200.0F, -30.0F, -1.0F, 0.0F}) {
        std::vector<std::pair<float, float>> places;
        for (int k = 0; k < BeadCount; ++k) {
            places.emplace_back(Reach + offset - static_cast<float>(k % 7) * 10.0F,
                                static_cast<float>(k) * 500.0F - 3000.0F);
        }
        places[6].first = Reach + 4000.0F;
        for (const std::int32_t hold : {NoBead, 6, 0}) {
            ExpectSameSweeps(WithPlaces(places), hold, 300, "along the edge " + std::to_string(offset));
            std::vector<std::pair<float, float>> mirrored = places;
            for (auto& place : mirrored) {
                std::swap(place.first, place.second);
                place.second = -place.second;
            }
            ExpectSameSweeps(WithPlaces(mirrored), hold, 300, "along the mirrored edge " + std::to_string(offset));
        }
    }
}

TEST_P(SweepDifferential, MinusZeroStaysWhereNoStepMovesIt) {
    // -0 and 0 are the same whole twip but not the same bits: a held bead, which no step
    // moves, must keep its -0 and count no move, and any other such bead steps as in the plain sweep.
    for (const bool onLeft : {true, false}) {
        for (const std::int32_t bead : {0, 6, LastBead}) {
            SpriteStore Image1 = RestRing();
            Image1(bead).MoveTo(onLeft ? -0.0F : Image1(bead).Left(),
                                onLeft ? static_cast<double>(Image1(bead).Top()) : -0.0);
            const std::string label = std::string(onLeft ? "left" : "top") + " -0 at bead " + std::to_string(bead);
            for (const std::int32_t hold : {bead, NoBead}) {
                ExpectSameSweeps(Image1, hold, 40, label + ", hold " + std::to_string(hold));
            }
        }
    }
}

TEST_P(SweepDifferential, SlidesThatLeapFromInsideTheReachFarBeyondIt) {
    // Beads within the reach, one of them pulled hard toward a bead that lies just inside
    // the contact distance of its proposed place but far from the bead itself: backing away
    // along that long gap throws it tens of thousands of twips, out of the reach, in the
    // middle of a sweep, while later beads still step near where it was.
    std::mt19937 random(16383);
    std::uniform_int_distribution<int> inside(-WholeTwipReach, WholeTwipReach);
    std::uniform_int_distribution<int> near(-400, 400);
    for (int ring = 0; ring < 20000; ++ring) {
        std::vector<std::pair<float, float>> places;
        for (int k = 0; k < BeadCount; ++k) {
            places.emplace_back(static_cast<float>(inside(random)), static_cast<float>(inside(random)));
        }
        const auto n = static_cast<std::size_t>(random() % BeadCount);
        const std::size_t before = n == 0 ? LastBead : n - 1;
        const std::size_t after = n == LastBead ? 0 : n + 1;
        const auto proposed = [&](int axis) {
            const auto of = [&](std::size_t k) { return axis == 0 ? places[k].first : places[k].second; };
            return WholeTwipStep(static_cast<std::int32_t>(of(after) + of(before) - 2 * of(n)),
                                 static_cast<std::int32_t>(of(n)));
        };
        std::size_t other = (n + 2 + random() % (BeadCount - 3)) % BeadCount;
        places[other] = {static_cast<float>(proposed(0) + near(random)),
                         static_cast<float>(proposed(1) + near(random))};
        const auto hold = static_cast<std::int32_t>(random() % 16) - 1;
        ExpectSameSweeps(WithPlaces(places), hold, 3, "leaping ring " + std::to_string(ring));
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

TEST_P(SweepDifferential, ErrorsAtTheSameBeadWithTheSamePlaces) {
    // Far places that overflow partway through a sweep: the pull, the step, the slide
    // products and their sum, each met first at a bead past 0.
    const std::vector<std::vector<testing::PlacedBead>> rings{
        {{7, 2.0e9F, 0}, {8, 0, 0}, {9, 2.0e9F, 0}},
        {{4, 1.0e8F, 0}, {5, 0, 0}, {6, 1.0e8F, 0}, {9, 6666767, 0}},
        {{4, 105000, 105000}, {5, 0, 0}, {6, 105000, 105000}, {9, 7000, 7000}},
        {{11, 3.0e38F, 0}, {12, -3.0e38F, 0}, {13, 3.0e38F, 0}},
        {{2, 0x1p30F, 0}, {3, -0x1p30F, 0}, {4, 0x1p30F, 0}},
    };
    int raised = 0;
    for (std::size_t ring = 0; ring < rings.size(); ++ring) {
        for (const std::int32_t hold : {NoBead, 0, 5}) {
            raised += ExpectSameSweeps(testing::FarApartWith(rings[ring]), hold, 50,
                                       "far ring " + std::to_string(ring));
        }
    }
    EXPECT_GE(raised, 10);
}

}  // namespace
}  // namespace korvelin
