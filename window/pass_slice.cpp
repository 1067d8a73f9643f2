// Whole passes until the slice's time is spent, its end seen through the passes' own clock.
#include "pass_slice.hpp"

#include <cmath>

namespace korvelin {

std::uint64_t PassSlices::ReadWholeMs() {
    nowMs_ = readMs_();
    ++reads_;
    return static_cast<std::uint64_t>(std::floor(nowMs_));
}

void PassSlices::Run(PassLoop& loop, PassClock& clock, double lengthMs) {
    static_cast<void>(ReadWholeMs());
    const SliceEnd end(clock, nowMs_, nowMs_ + lengthMs);
    // The time between slices is the platform's, not slow passes: the first pass reads the clock again.
    clock.Resume();
    loop.RunPassesUntil(end);
}

}  // namespace korvelin
