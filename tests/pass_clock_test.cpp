// The pass clock: few reads while passes are fast, and every due time seen within a millisecond.
#include <cstdint>

#include <gtest/gtest.h>

#include "pass_clock.hpp"

namespace korvelin {
namespace {

// Passes that each take a given number of nanoseconds, on a clock read in whole milliseconds.
struct SimulatedPasses {
    std::uint64_t nowNs = 5'000'000'000;
    std::uint64_t reads = 0;

    std::uint64_t ReadMs() {
        ++reads;
        return nowNs / 1'000'000;
    }
};

// The latest a time in whole milliseconds is seen after it falls due, over `passes` passes
// costing `passNs` each, in ns of real time.
std::uint64_t LatestSighting(PassClock& clock, SimulatedPasses& passes, std::uint64_t passNs, long count) {
    std::uint64_t latest = 0;
    std::uint64_t waitingForMs = passes.nowNs / 1'000'000 + 1;
    for (long pass = 0; pass < count; ++pass) {
        const std::uint64_t seen = clock.Now([&] { return passes.ReadMs(); });
        if (seen >= waitingForMs) {
            latest = std::max(latest, passes.nowNs - waitingForMs * 1'000'000);
            waitingForMs = seen + 1;
        }
        passes.nowNs += passNs;
    }
    return latest;
}

TEST(PassClock, FastPassesReadTheClockRarelyAndStillSeeEveryMillisecondInTime) {
    for (const std::uint64_t passNs : {40, 65, 100, 400, 1000, 5000, 200000}) {
        PassClock clock;
        SimulatedPasses passes;
        const long count = static_cast<long>(2'000'000'000 / passNs / 10);
        // The first milliseconds read at every pass, until the passes have been counted.
        EXPECT_LT(LatestSighting(clock, passes, passNs, count / 10), 1'000'000U) << passNs << " ns a pass";
        passes.reads = 0;
        const std::uint64_t latest = LatestSighting(clock, passes, passNs, count);
        EXPECT_LT(latest, 1'000'000U) << passNs << " ns a pass";
        // About ReadsPerMs reads a millisecond (at most one a pass), not one a pass.
        const double readsPerMs = static_cast<double>(passes.reads) / (static_cast<double>(count * passNs) / 1e6);
        EXPECT_LE(readsPerMs, 3.0 * PassClock::ReadsPerMs + 1) << passNs << " ns a pass";
    }
}

TEST(PassClock, PassesThatTurnSlowAreCaughtUpWithWithinAMillisecond) {
    PassClock clock;
    SimulatedPasses passes;
    static_cast<void>(LatestSighting(clock, passes, 40, 5'000'000));
    ASSERT_GT(clock.PassesPerRead(), 1000U);
    // Slow by a factor of 100 at once: the first read after it cuts the passes per read.
    EXPECT_LT(LatestSighting(clock, passes, 4000, 200'000), 1'000'000U + 4096 * 4000);
    EXPECT_LT(LatestSighting(clock, passes, 4000, 200'000), 1'000'000U);
}

TEST(PassClock, ASlowPassMakesTheNextOneReadTheClock) {
    PassClock clock;
    SimulatedPasses passes;
    static_cast<void>(LatestSighting(clock, passes, 40, 5'000'000));
    const std::uint64_t reads = passes.reads;
    clock.ReadNextPass();
    passes.nowNs += 3'000'000;
    EXPECT_EQ(clock.Now([&] { return passes.ReadMs(); }), passes.nowNs / 1'000'000);
    EXPECT_EQ(passes.reads, reads + 1);
}

// A pass that the toolkit lets skip its pump counts itself on the clock without a read: the clock reads, adapts and
// tells the time exactly as though every pass had asked it for the time.
TEST(PassClock, PassesCountedWithoutAReadKeepTheReadsOfPassesThatAskTheTime) {
    PassClock asking;
    PassClock skipping;
    SimulatedPasses askingPasses;
    SimulatedPasses skippingPasses;
    std::uint64_t skipped = 0;
    for (long pass = 0; pass < 3'000'000; ++pass) {
        // Fast passes, then slow ones, with a slow pass now and then.
        const std::uint64_t passNs = pass < 2'000'000 ? 40 : 3000;
        if (pass % 100'000 == 99'999) {
            asking.ReadNextPass();
            skipping.ReadNextPass();
        }
        const std::uint64_t asked = asking.Now([&] { return askingPasses.ReadMs(); });
        if (skipping.PassWithoutRead()) {
            ++skipped;
            ASSERT_FALSE(skipping.JustRead()) << "pass " << pass;
        } else {
            ASSERT_EQ(skipping.Now([&] { return skippingPasses.ReadMs(); }), asked) << "pass " << pass;
        }
        ASSERT_EQ(skippingPasses.reads, askingPasses.reads) << "pass " << pass;
        ASSERT_EQ(skipping.PassesPerRead(), asking.PassesPerRead()) << "pass " << pass;
        askingPasses.nowNs += passNs;
        skippingPasses.nowNs += passNs;
    }
    // Nearly every fast pass needed no read.
    EXPECT_GT(skipped, 1'900'000U);
}

// A page runs the passes in slices with the browser's time between them: a pause resumed from keeps the rate
// the passes were read at, where the same pause taken as passes turned slow cuts it.
TEST(PassClock, APauseFromOutsideIsSeenAtOnceAndKeepsThePassesPerRead) {
    for (const bool resumed : {true, false}) {
        PassClock clock;
        SimulatedPasses passes;
        static_cast<void>(LatestSighting(clock, passes, 40, 5'000'000));
        const std::uint64_t perRead = clock.PassesPerRead();
        ASSERT_GT(perRead, 1000U);
        if (resumed) {
            clock.Resume();
        } else {
            clock.ReadNextPass();
        }
        passes.nowNs += 5'000'000;
        EXPECT_EQ(clock.Now([&] { return passes.ReadMs(); }), passes.nowNs / 1'000'000);
        if (resumed) {
            EXPECT_EQ(clock.PassesPerRead(), perRead);
            // And every millisecond after it is still seen in time.
            EXPECT_LT(LatestSighting(clock, passes, 40, 1'000'000), 1'000'000U);
        } else {
            EXPECT_LT(clock.PassesPerRead(), perRead / 8);
        }
    }
}

}  // namespace
}  // namespace korvelin
