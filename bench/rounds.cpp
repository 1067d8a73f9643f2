// Runs the bench's rounds, telling each reading on stderr as it starts.
#include "rounds.hpp"

#include <cstdio>
#include <functional>
#include <utility>

#include "yardstick_rate.hpp"

namespace korvelin::bench {

// Queues named readings, each a closure that measures one thing and appends the result to its own
// list in the figures, then runs the whole queue once a round. Nothing here catches an exception,
// so one failed reading ends the run and no figures are returned.
RoundFigures RunRounds(const RoundPlan& plan) {
    RoundFigures figures;
    // The closures hold references to figures and plan, so they must not outlive this call.
    std::vector<std::pair<const char*, std::function<void()>>> readings;
    // Without a web build no reading is queued, and figures.page stays empty instead of holding
    // zeros.
    if (!plan.page.webDir.empty()) {
        readings.emplace_back("the page in Chromium",
                              [&] { figures.page.push_back(MeasurePageCaption(plan.page, plan.readouts)); });
    }
    if (!plan.wineCommand.empty()) {
        readings.emplace_back("korvelin.exe under wine",
                              [&] { figures.wine.push_back(MeasureCaption(plan.wineCommand, plan.readouts)); });
    }
    readings.emplace_back("the program under sway",
                          [&] { figures.sway.push_back(MeasureWayland(plan.program, plan.readouts)); });
    readings.emplace_back("the program under Xvfb",
                          [&] { figures.x11.push_back(MeasureCaption({plan.program}, plan.readouts)); });
    // Queue order decides which readings run back to back; one inserted beside the yardstick would
    // part it from a caption it is compared with.
    readings.emplace_back("the yardstick",
                          [&] { figures.yardstickRate.push_back(YardstickRate(plan.yardstickSeconds)); });
    readings.emplace_back("the program in the creeping hold",
                          [&] { figures.creepingFps.push_back(MeasureCreepingCaption(plan.program, plan.readouts)); });
    readings.emplace_back("this process's run loop in the creeping hold",
                          [&] { figures.creepingPass.push_back(MeasureCreepingPass(plan.loopSeconds)); });
    readings.emplace_back("this process's run loop, at rest and dragging",
                          [&] { figures.loop.push_back(MeasureLoop(plan.loopSeconds)); });

    for (int round = 1; round <= plan.rounds; ++round) {
        const bool forwards = round % 2 == 1;
        for (std::size_t at = 0; at < readings.size(); ++at) {
            // With all eight readings queued, round 2 starts at index 8 - 1 - 0 = 7, the run loop,
            // and ends at index 0, the page.
            const auto& [what, measure] = readings[forwards ? at : readings.size() - 1 - at];
            std::fprintf(stderr, "korvelin_bench: round %d of %d: %s\n", round, plan.rounds, what);
            measure();
        }
    }
    return figures;
}

}  // namespace korvelin::bench
