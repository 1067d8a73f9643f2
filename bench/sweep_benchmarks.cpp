// Google Benchmark rows for the sweeps with no window: the plain yardstick and the project's own.
#include <benchmark/benchmark.h>

#include <optional>

#include "creeping_hold.hpp"
#include "plain_sweep.hpp"
#include "constants.hpp"
#include "layout.hpp"
#include "rest_ring.hpp"
#include "resting_sweep.hpp"
#include "sweep.hpp"

namespace korvelin {
namespace {

// Runs of each row, over which the table gives the least, the median and the greatest time.
constexpr int Repetitions = 5;

// Sweeps from the starting ring until it rests, as the ring itself works them out.
const int ContractionSweeps = testing::SweepToRest().movingSweeps;

// The first sweeps from the starting ring, over and over: the ring moving.
template <void (*Sweep)(SpriteStore&, std::int32_t)>
void WhileContracting(benchmark::State& state) {
    const SpriteStore start = CreateBeadSprites();
    SpriteStore Image1 = start;
    int sweep = 0;
    for (auto _ : state) {
        Sweep(Image1, NoBead);
        benchmark::DoNotOptimize(Image1);
        if (++sweep == ContractionSweeps) {
            Image1 = start;
            sweep = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// Sweeps over the ring at rest: every step refused, nothing moved.
template <void (*Sweep)(SpriteStore&, std::int32_t)>
void AtRest(benchmark::State& state) {
    SpriteStore Image1 = CreateBeadSprites();
    for (int sweep = 0; sweep <= ContractionSweeps; ++sweep) {
        Sweep(Image1, NoBead);
    }
    for (auto _ : state) {
        Sweep(Image1, NoBead);
        benchmark::DoNotOptimize(Image1);
    }
    state.SetItemsProcessed(state.iterations());
}

// The sweep at rest as the run loop calls it, skipped while nothing has changed.
void RestingAtRest(benchmark::State& state) {
    SpriteStore Image1 = CreateBeadSprites();
    RestingSweep sweep;
    for (int n = 0; n <= ContractionSweeps + 1; ++n) {
        sweep.MoveObjects(Image1, NoBead);
    }
    for (auto _ : state) {
        sweep.MoveObjects(Image1, NoBead);
        benchmark::DoNotOptimize(Image1);
    }
    state.SetItemsProcessed(state.iterations());
}

// The creeping hold, searched for once from the rest ring.
const std::optional<testing::CreepingHold>& FoundCreepingHold() {
    static const std::optional<testing::CreepingHold> hold = testing::FindCreepingHold(testing::RestRing());
    return hold;
}

// Sweeps in the creeping hold found from the rest ring: a neighbour of the held bead moves
// in every sweep, so none can be skipped.
template <void (*Sweep)(SpriteStore&, std::int32_t)>
void InTheCreepingHold(benchmark::State& state) {
    const std::optional<testing::CreepingHold>& hold = FoundCreepingHold();
    if (!hold) {
        state.SkipWithError("no creeping hold found round the rest ring");
        return;
    }
    SpriteStore Image1 = hold->Settled(testing::RestRing()).value();
    for (auto _ : state) {
        Sweep(Image1, hold->bead);
        benchmark::DoNotOptimize(Image1);
    }
    state.SetItemsProcessed(state.iterations());
}

// The creeping hold as the run loop calls the sweep: steps that can only be refused again
// are known from the sweep before.
void RestingInTheCreepingHold(benchmark::State& state) {
    const std::optional<testing::CreepingHold>& hold = FoundCreepingHold();
    if (!hold) {
        state.SkipWithError("no creeping hold found round the rest ring");
        return;
    }
    SpriteStore Image1 = hold->Settled(testing::RestRing()).value();
    RestingSweep sweep;
    for (auto _ : state) {
        sweep.MoveObjects(Image1, hold->bead);
        benchmark::DoNotOptimize(Image1);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(WhileContracting<PlainMoveObjects>)->Name("Yardstick plain sweep, contracting")->Repetitions(Repetitions);
BENCHMARK(AtRest<PlainMoveObjects>)->Name("Yardstick plain sweep, at rest")->Repetitions(Repetitions);
BENCHMARK(InTheCreepingHold<PlainMoveObjects>)->Name("Yardstick plain sweep, creeping hold")->Repetitions(Repetitions);
BENCHMARK(WhileContracting<MoveObjects>)->Name("Sweep, contracting")->Repetitions(Repetitions);
BENCHMARK(AtRest<MoveObjects>)->Name("Sweep, at rest, every sweep run")->Repetitions(Repetitions);
BENCHMARK(InTheCreepingHold<MoveObjects>)->Name("Sweep, creeping hold")->Repetitions(Repetitions);
BENCHMARK(RestingAtRest)->Name("Sweep, at rest, as the run loop calls it")->Repetitions(Repetitions);
BENCHMARK(RestingInTheCreepingHold)->Name("Sweep, creeping hold, as the run loop calls it")->Repetitions(Repetitions);

}  // namespace
}  // namespace korvelin
