// The run loop's passes for a slice of time: how a platform that owns the thread runs the loop.
#pragma once

#include "pass_clock.hpp"
#include "toolkit.hpp"

namespace korvelin {

/// Runs the loop's passes in slices of time, the clock read as the pass clock reads it, about four times a
/// millisecond however fast the passes are: in a page a read is a call out to the browser, dearer than a pass.
class PassSlices {
public:
    /// `readMs` gives the time in milliseconds, fractions kept, on a monotonic clock.
    explicit PassSlices(double (*readMs)()) : readMs_(readMs) {}

    /// Runs passes, flat out, until `lengthMs` has gone by since the slice began; at least one. The slice ends
    /// within a quarter of a millisecond or so (and a pass) after that.
    void Run(PassLoop& loop, double lengthMs);

    /// Reads of the clock so far.
    [[nodiscard]] std::uint64_t Reads() const { return reads_; }

private:
    double (*readMs_)();
    PassClock clock_;
    std::uint64_t reads_ = 0;
};

}  // namespace korvelin
