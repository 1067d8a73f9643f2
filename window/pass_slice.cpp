// Whole passes until the slice's time is spent, the clock read only as often as the pass clock asks.
#include "pass_slice.hpp"

#include <cmath>

namespace korvelin {

void PassSlices::Run(PassLoop& loop, double lengthMs) {
    double nowMs = readMs_();
    ++reads_;
    const double endMs = nowMs + lengthMs;
    // The time between slices is the platform's, not slow passes.
    clock_.Resume();
    const auto read = [&] {
        nowMs = readMs_();
        ++reads_;
        return static_cast<std::uint64_t>(std::floor(nowMs));
    };
    do {
        loop.RunPass();
        static_cast<void>(clock_.Now(read));
    } while (!clock_.JustRead() || nowMs < endMs);
}

}  // namespace korvelin
