// The tick's timing on a simulated clock: never early, on time to the millisecond, and no bunching after a stall.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "interval_timer.hpp"

namespace korvelin {
namespace {

// The ticks a timer started at `startedAt` gives to a pump that asks at every millisecond in `asks`.
std::vector<std::uint64_t> TicksAt(std::uint64_t startedAt, std::uint64_t interval,
                                   const std::vector<std::uint64_t>& asks) {
    IntervalTimer timer(startedAt, interval);
    std::vector<std::uint64_t> ticks;
    for (const std::uint64_t now : asks) {
        if (timer.TakeTick(now)) {
            ticks.push_back(now);
        }
    }
    return ticks;
}

std::vector<std::uint64_t> EveryMillisecond(std::uint64_t from, std::uint64_t to) {
    std::vector<std::uint64_t> asks;
    for (std::uint64_t now = from; now <= to; ++now) {
        asks.push_back(now);
    }
    return asks;
}

TEST(IntervalTimer, AskedEveryMillisecondItTicksAtEachWholeIntervalFromItsStartNeverEarly) {
    EXPECT_EQ(TicksAt(250, 1000, EveryMillisecond(250, 4250)), (std::vector<std::uint64_t>{1250, 2250, 3250, 4250}));
    EXPECT_EQ(TicksAt(0, 1000, EveryMillisecond(0, 999)), std::vector<std::uint64_t>{});
}

TEST(IntervalTimer, ATickTakenLateLeavesTheNextOnItsOwnDueTimeNotAnIntervalAfterTheLateOne) {
    // First asked at 1400: that tick is late, and the next still falls due at 2000.
    EXPECT_EQ(TicksAt(0, 1000, EveryMillisecond(1400, 3000)), (std::vector<std::uint64_t>{1400, 2000, 3000}));
}

TEST(IntervalTimer, AfterAStallOfSeveralIntervalsOneTickComesAndTheNextAWholeIntervalLater) {
    // Nothing asked from 1000 to 4500: one tick at 4500, not four in a row, then the next a second on.
    std::vector<std::uint64_t> asks = {1000, 4500};
    const std::vector<std::uint64_t> after = EveryMillisecond(4501, 6000);
    asks.insert(asks.end(), after.begin(), after.end());
    EXPECT_EQ(TicksAt(0, 1000, asks), (std::vector<std::uint64_t>{1000, 4500, 5500}));
}

TEST(IntervalTimer, DueWithinSaysWhetherTheNextTickFallsInsideTheGivenSpan) {
    const IntervalTimer timer(0, 1000);
    EXPECT_FALSE(timer.DueWithin(0, 999));
    EXPECT_TRUE(timer.DueWithin(0, 1000));
    EXPECT_TRUE(timer.DueWithin(998, 2));
    EXPECT_FALSE(timer.DueWithin(997, 2));
    EXPECT_TRUE(timer.DueWithin(1500, 0));
}

}  // namespace
}  // namespace korvelin
