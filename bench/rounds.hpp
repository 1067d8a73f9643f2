// The bench's rounds: each round measures every program and the yardstick once, in an order that alternates.
#pragma once

#include <string>
#include <vector>

#include "creeping_measures.hpp"
#include "loop_measures.hpp"
#include "page_measures.hpp"
#include "wayland_measures.hpp"

namespace korvelin::bench {

struct RoundPlan {
    int rounds = 5;
    /// Caption readouts of each reading, after the first one left out.
    int readouts = 3;
    /// Seconds of the yardstick's each rate, and of each state of this process's own run loop.
    double yardstickSeconds = 0.5;
    double loopSeconds = 1.0;
    std::string program;
    /// The command that runs korvelin.exe under wine, and the web build to read the page of; empty where there is
    /// none.
    std::vector<std::string> wineCommand;
    PageBuild page;
};

/// One entry a round in each list, round 1's first.
struct RoundFigures {
    std::vector<double> yardstickRate;
    std::vector<CaptionFigures> x11;
    std::vector<WaylandFigures> sway;
    std::vector<CaptionFigures> wine;
    std::vector<double> page;
    std::vector<double> creepingFps;
    std::vector<CreepingPassFigures> creepingPass;
    std::vector<LoopFigures> loop;
};

/// Runs the plan's rounds. Within a round the readings go in one order, in the next round in the reverse order, so
/// that a drift of the machine's speed over a round falls on both sides of a ratio alike; the program's caption and
/// the creeping hold's each stand next to the yardstick, sway's next to the X11 program's.
RoundFigures RunRounds(const RoundPlan& plan);

}  // namespace korvelin::bench
