// Whole passes until the slice's time is spent, the clock read between batches.
#include "pass_slice.hpp"

namespace korvelin {

void RunPassesFor(PassLoop& loop, std::chrono::steady_clock::duration length) {
    // In a page the clock is a call out to the browser, dearer than a pass at rest: it is read between batches.
    constexpr int PassesBetweenClockReads = 32;
    const auto end = std::chrono::steady_clock::now() + length;
    do {
        for (int pass = 0; pass < PassesBetweenClockReads; ++pass) {
            loop.RunPass();
        }
    } while (std::chrono::steady_clock::now() < end);
}

}  // namespace korvelin
