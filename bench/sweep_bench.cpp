// The bare sweep rate, during contraction and at rest, with no window.
#include <benchmark/benchmark.h>

#include "ring/constants.hpp"
#include "ring/layout.hpp"
#include "ring/sweep.hpp"

namespace korvelin {
namespace {

SpriteStore StartingRing() {
    SpriteStore Image1;
    for (const std::int16_t index : CreationOrder) {
        const BeadPlace place = InitialLayout[static_cast<std::size_t>(index)];
        Image1.Create(index, static_cast<float>(place.left), static_cast<float>(place.top));
    }
    return Image1;
}

// The first 259 sweeps from the starting ring, over and over: the ring moving.
void SweepWhileContracting(benchmark::State& state) {
    const SpriteStore start = StartingRing();
    SpriteStore Image1 = start;
    int sweep = 0;
    for (auto _ : state) {
        MoveObjects(Image1, NoBead);
        benchmark::DoNotOptimize(Image1);
        if (++sweep == 259) {
            state.PauseTiming();
            Image1 = start;
            sweep = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SweepWhileContracting);

// Sweeps over the ring at rest: every step refused, nothing moved.
void SweepAtRest(benchmark::State& state) {
    SpriteStore Image1 = StartingRing();
    for (int sweep = 0; sweep < 300; ++sweep) {
        MoveObjects(Image1, NoBead);
    }
    for (auto _ : state) {
        MoveObjects(Image1, NoBead);
        benchmark::DoNotOptimize(Image1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SweepAtRest);

}  // namespace
}  // namespace korvelin

BENCHMARK_MAIN();
