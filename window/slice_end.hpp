// The end of a slice of passes, as the passes themselves look for it after each one.
#pragma once

#include "pass_clock.hpp"

namespace korvelin {

/// The time a slice of passes ends, seen through the passes' own clock and its last reading, fractions kept.
/// Looked at after every pass, so it is a few loads and no call.
class SliceEnd {
public:
    /// `nowMs` is where the reading the clock last took is kept; `endMs` the time the slice ends.
    SliceEnd(const PassClock& clock, const double& nowMs, double endMs)
        : clock_(clock), nowMs_(nowMs), endMs_(endMs) {}

    /// Whether the slice is over after this pass. Between two reads the time stands still: only a pass whose
    /// clock has just read it can find the slice over.
    [[nodiscard]] bool Reached() const { return clock_.JustRead() && nowMs_ >= endMs_; }

private:
    const PassClock& clock_;
    const double& nowMs_;
    double endMs_;
};

}  // namespace korvelin
