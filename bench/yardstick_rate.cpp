// Times the plain sweep with a loop of its own: the yardstick a round's caption readings are divided by.
#include "yardstick_rate.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "constants.hpp"
#include "layout.hpp"
#include "plain_sweep.hpp"
#include "rest_ring.hpp"

namespace korvelin::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Sweeps a second of `Sweep` from `start` for `seconds`, the ring put back to `start` every `restartEvery`
// sweeps (never, where 0). The clock is read every 64 sweeps, which keeps its cost out of the figure.
template <typename SweepT>
double SweepsPerSecond(const SpriteStore& start, int restartEvery, double seconds, SweepT sweep) {
    SpriteStore Image1 = start;
    long sweeps = 0;
    int sinceStart = 0;
    const Clock::time_point begun = Clock::now();
    const auto end = begun + std::chrono::duration<double>(seconds);
    Clock::time_point now = begun;
    while (now < end) {
        for (int i = 0; i < 64; ++i) {
            sweep(Image1);
            benchmark::DoNotOptimize(Image1);
            if (restartEvery != 0 && ++sinceStart == restartEvery) {
                Image1 = start;
                sinceStart = 0;
            }
        }
        sweeps += 64;
        now = Clock::now();
    }
    return static_cast<double>(sweeps) / std::chrono::duration<double>(now - begun).count();
}

}  // namespace

double YardstickRate(double secondsEach) {
    const auto plain = [](SpriteStore& Image1) { PlainMoveObjects(Image1, NoBead); };
    // As the sweep benchmarks have it: the first sweeps from the starting ring over and over, and the ring at rest.
    const double contracting = SweepsPerSecond(CreateBeadSprites(), testing::SweepToRest().movingSweeps, secondsEach,
                                               plain);
    const double atRest = SweepsPerSecond(testing::RestRing(), 0, secondsEach, plain);
    return std::max(contracting, atRest);
}

}  // namespace korvelin::bench
