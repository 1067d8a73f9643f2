// The run loop's passes for a slice of time: how a platform that owns the thread runs the loop.
#pragma once

#include <cstdint>

#include "pass_clock.hpp"
#include "toolkit.hpp"

namespace korvelin {

/// Runs the loop's passes in slices of time. The passes read the time on their own pass clock, through
/// ReadWholeMs, about four times a millisecond however fast they are (in a page a read is a call out to the
/// browser, dearer than a pass); the slice looks at that same reading, fractions kept, only after a pass whose
/// clock has just read it, and so adds no reads and no count of passes of its own.
class PassSlices {
public:
    /// `readMs` gives the time in milliseconds, fractions kept, on a monotonic clock.
    explicit PassSlices(double (*readMs)()) : readMs_(readMs) {}

    /// Reads the clock, for the passes' clock: whole milliseconds; the fractions stay for the slice's end.
    std::uint64_t ReadWholeMs();

    /// Runs passes, flat out, until `lengthMs` has gone by since the slice began; at least one. `clock` is the
    /// passes' clock, which reads ReadWholeMs. The slice ends within a quarter of a millisecond or so (and a
    /// pass) after its length.
    void Run(PassLoop& loop, PassClock& clock, double lengthMs);

    /// Reads of the clock so far.
    [[nodiscard]] std::uint64_t Reads() const { return reads_; }

private:
    double (*readMs_)();
    /// The time of the last read, fractions kept.
    double nowMs_ = 0;
    std::uint64_t reads_ = 0;
};

}  // namespace korvelin
