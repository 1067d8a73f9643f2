// korvelin_sweep_instructions: one state's sweeps in one copy of the steps, for sweep_instructions.sh to count.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "constants.hpp"
#include "creeping_hold.hpp"
#include "layout.hpp"
#include "rest_ring.hpp"
#include "resting_sweep.hpp"
#include "sprites.hpp"
#include "sweep.hpp"
#include "sweep_width.hpp"

namespace korvelin {
namespace {

// Rounds of each state's course; the count a sweep is the mean over all of them.
constexpr int Rounds = 64;

// The sweeps callgrind counts are these calls and nothing else (--toggle-collect): the states are set up outside them.
[[gnu::noinline]] void CountedSweep(SpriteStore& Image1, std::int32_t DragIndexNo) {
    MoveObjects(Image1, DragIndexNo);
}

[[gnu::noinline]] void CountedSweep(RestingSweep& sweep, SpriteStore& Image1, std::int32_t DragIndexNo) {
    sweep.MoveObjects(Image1, DragIndexNo);
}

// One state's sweeps, each run as every sweep or as the run loop calls it, with a memory of its own.
class StateSweeps {
public:
    explicit StateSweeps(bool runLoop) : runLoop_(runLoop) {}

    void Sweep(SpriteStore& Image1, std::int32_t DragIndexNo) {
        if (runLoop_) {
            CountedSweep(resting_, Image1, DragIndexNo);
        } else {
            CountedSweep(Image1, DragIndexNo);
        }
    }

private:
    bool runLoop_;
    RestingSweep resting_;
};

// Runs the sweeps of one state Rounds times and gives how many were counted; 0 for a state it does not know.
int RunState(std::string_view state, bool runLoop) {
    if (state == "contracting") {
        const std::int32_t contraction = testing::SweepToRest().movingSweeps;
        for (int round = 0; round < Rounds; ++round) {
            SpriteStore Image1 = CreateBeadSprites();
            StateSweeps sweeps(runLoop);
            for (std::int32_t n = 0; n < contraction; ++n) {
                sweeps.Sweep(Image1, NoBead);
            }
        }
        return Rounds * contraction;
    }
    if (state == "at-rest") {
        SpriteStore Image1 = testing::RestRing();
        StateSweeps sweeps(runLoop);
        for (int n = 0; n < Rounds; ++n) {
            sweeps.Sweep(Image1, NoBead);
        }
        return Rounds;
    }
    if (state == "creeping") {
        const std::optional<testing::CreepingHold> hold = testing::FindCreepingHold(testing::RestRing());
        if (!hold) {
            std::fputs("no creeping hold found round the rest ring\n", stderr);
            return 0;
        }
        SpriteStore Image1 = hold->Settled(testing::RestRing()).value();
        StateSweeps sweeps(runLoop);
        for (int n = 0; n < Rounds * testing::CreepingHold::Period; ++n) {
            sweeps.Sweep(Image1, hold->bead);
        }
        return Rounds * testing::CreepingHold::Period;
    }
    std::fprintf(stderr, "no state %.*s: contracting, at-rest or creeping\n", static_cast<int>(state.size()),
                 state.data());
    return 0;
}

}  // namespace
}  // namespace korvelin

int main(int argc, char** argv) {
    using namespace korvelin;
    const std::string_view usage = "usage: korvelin_sweep_instructions STATE every|run-loop narrow|wide\n";
    if (argc != 4) {
        std::fputs(usage.data(), stderr);
        return 2;
    }
    const std::string_view state = argv[1];
    const std::string_view caller = argv[2];
    const std::string_view width = argv[3];
    if ((caller != "every" && caller != "run-loop") || (width != "narrow" && width != "wide")) {
        std::fputs(usage.data(), stderr);
        return 2;
    }
    if (width == "wide" && WidestSweep() != SweepWidth::Wide) {
        std::fputs("this processor or build has no wide copy of the sweep\n", stderr);
        return 1;
    }
    UseSweepWidth(width == "wide" ? SweepWidth::Wide : SweepWidth::Narrow);
    const int sweeps = RunState(state, caller == "run-loop");
    if (sweeps == 0) {
        return 1;
    }
    std::printf("%d\n", sweeps);
    return 0;
}
