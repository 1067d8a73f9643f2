// The page's slices of passes: each ends soon after its length, and the clock is read only as the pass clock asks.
#include <cstdint>

#include <gtest/gtest.h>

#include "pass_slice.hpp"

namespace korvelin {
namespace {

// Simulated time: each pass takes a given number of nanoseconds, and the slices' clock reads it.
std::uint64_t simulatedNs = 0;
double SimulatedMs() { return static_cast<double>(simulatedNs) / 1e6; }

// Passes that take their time from their pass clock, as the toolkit's pump does, through the slices' reads.
struct TimedPasses final : PassLoop {
    explicit TimedPasses(PassSlices& readingSlices) : slices(readingSlices) {}
    PassSlices& slices;
    PassClock clock;
    std::uint64_t passNs = 0;
    std::uint64_t passes = 0;
    void RunPassesUntil(const SliceEnd& end) override {
        do {
            simulatedNs += passNs;
            static_cast<void>(clock.Now([this] { return slices.ReadWholeMs(); }));
            ++passes;
        } while (!end.Reached());
    }
};

TEST(PassSlices, EachSliceEndsWithinAQuarterMillisecondOfItsLengthAndReadsTheClockRarely) {
    constexpr double SliceMs = 12.0;
    // From passes as fast as a page's at rest to slower than a millisecond.
    for (const std::uint64_t passNs : {2, 5, 40, 1000, 100'000, 1'500'000}) {
        simulatedNs = 7'300'000'000;
        PassSlices slices(SimulatedMs);
        TimedPasses loop(slices);
        loop.passNs = passNs;
        for (int slice = 0; slice < 8; ++slice) {
            const std::uint64_t began = simulatedNs;
            const std::uint64_t passesBefore = loop.passes;
            const std::uint64_t readsBefore = slices.Reads();
            slices.Run(loop, loop.clock, SliceMs);
            const double lastedMs = static_cast<double>(simulatedNs - began) / 1e6;
            const auto passes = static_cast<double>(loop.passes - passesBefore);
            EXPECT_GE(lastedMs, SliceMs) << passNs << " ns a pass, slice " << slice;
            // A quarter of a millisecond between reads, or one pass where a pass takes longer.
            EXPECT_LE(lastedMs, SliceMs + 0.26 + static_cast<double>(passNs) / 1e6)
                << passNs << " ns a pass, slice " << slice;
            // The first slice counts the passes, reading at every pass meanwhile; then about ReadsPerMs reads
            // a millisecond, or one every MostPassesPerRead passes where passes are faster still.
            const auto reads = static_cast<double>(slices.Reads() - readsBefore);
            if (slice > 0) {
                EXPECT_LE(reads, 3.0 * (static_cast<double>(PassClock::ReadsPerMs) * lastedMs +
                                        passes / static_cast<double>(PassClock::MostPassesPerRead)) +
                                     2)
                    << passNs << " ns a pass, slice " << slice;
            }
            // The browser's time between slices.
            simulatedNs += 4'700'000;
        }
    }
}

}  // namespace
}  // namespace korvelin
