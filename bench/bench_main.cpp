// korvelin_bench: prints one table of the sweep's and the whole run loop's figures on this machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "creeping_measures.hpp"
#include "loop_measures.hpp"
#include "page_measures.hpp"
#include "program_measures.hpp"
#include "rounds.hpp"
#include "spread.hpp"
#include "wayland_measures.hpp"

namespace {

// Whether a run ended without a figure: Google Benchmark 1.7 says so in error_occurred, 1.8 and later in skipped.
template <typename RunT>
bool EndedWithoutFigure(const RunT& run) {
    // The test needs run's type to be a template parameter: the branch not taken is then never
    // instantiated, so it may name a member that the installed library lacks.
    if constexpr (requires { run.error_occurred; }) {
        return run.error_occurred;
    } else {
        // The zero value of the member's own type stands for a run that was not skipped, so no
        // enumerator of the newer library has to be named here.
        return run.skipped != decltype(run.skipped){};
    }
}

// Declared ahead because Collector prints through it before the definition is reached.
void Row(const char* measure, const std::string& value);

// Keeps each benchmark's real time per iteration of every repetition, in ns, and prints its row, the spread over
// its repetitions, once its last repetition has run.
class Collector final : public benchmark::BenchmarkReporter {
public:
    // Returning false here would make Google Benchmark run nothing.
    bool ReportContext(const Context& /*context*/) override { return true; }
    // Called once a benchmark's repetitions have all run.
    void ReportRuns(const std::vector<Run>& runs) override {
        // Stays empty until a run with a figure turns up, and so also tells below whether there is
        // a row to print.
        std::string name;
        std::vector<double> ns;
        for (const Run& run : runs) {
            // Aggregates such as the mean and the median are left out, since they are derived from
            // the repetitions and would distort the spread. A call with nothing but aggregates or
            // failed runs prints no row.
            if (run.run_type == Run::RT_Iteration && !EndedWithoutFigure(run)) {
                name = run.run_name.function_name;
                // The library gives this time in the benchmark's own unit, so the row's fixed "ns"
                // holds for benchmarks that keep the default unit.
                ns.push_back(run.GetAdjustedRealTime());
            }
        }
        if (!name.empty()) {
            Row(name.c_str(), korvelin::bench::Format(korvelin::bench::SpreadOf(ns), "%.1f") + " ns a sweep (" +
                                  std::to_string(ns.size()) + " runs)");
        }
    }
};

// Counts the rows that went through Row, for the closing line on stderr; the table's heading is
// printed directly and is not counted.
int rowsPrinted = 0;

void Row(const char* measure, const std::string& value) {
    // The width pads short names to 48 characters but does not cut longer ones, which would push
    // the second column out of line.
    std::printf("| %-48s | %s |\n", measure, value.c_str());
    ++rowsPrinted;
}

// The stages that take seconds each, told on stderr as each starts, so that a terminal sees the run go on.
constexpr int Stages = 4;
int stagesBegun = 0;

// The counter goes up before it is printed, so the first stage reads [1/4]. Stages has to match
// the number of Begin calls in main.
void Begin(const std::string& stage) {
    std::fprintf(stderr, "korvelin_bench: [%d/%d] %s\n", ++stagesBegun, Stages, stage.c_str());
}

// All three numbers go to snprintf whatever the format uses, and surplus ones are ignored. As they
// are doubles, even counts need a conversion such as %.0f; %d would be undefined behaviour. Text
// beyond 127 characters is cut.
std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

using korvelin::bench::CaptionFigures;
using korvelin::bench::Spread;
using korvelin::bench::SpreadOf;
using korvelin::bench::SpreadOfRatios;

// One figure of each round's reading, in the order of the rounds.
template <typename FiguresT, typename FigureT>
std::vector<double> Each(const std::vector<FiguresT>& rounds, FigureT figure) {
    // No round is skipped, so two lists taken from the same rounds can be paired index by index
    // for their ratios.
    std::vector<double> values;
    for (const FiguresT& round : rounds) {
        values.push_back(figure(round));
    }
    return values;
}

std::vector<double> AtRest(const std::vector<CaptionFigures>& rounds) {
    return Each(rounds, [](const CaptionFigures& caption) { return caption.fpsAtRest; });
}

std::vector<double> Dragging(const std::vector<CaptionFigures>& rounds) {
    return Each(rounds, [](const CaptionFigures& caption) { return caption.fpsDragging; });
}

// Lifts the caption figures out of the sway readings, so that AtRest, Dragging and
// PassFromCaptionRows serve sway as they serve Xvfb.
std::vector<CaptionFigures> SwayCaptions(const korvelin::bench::RoundFigures& rounds) {
    std::vector<CaptionFigures> captions;
    for (const korvelin::bench::WaylandFigures& sway : rounds.sway) {
        captions.push_back(sway.caption);
    }
    return captions;
}

// A caption's rate in millions, and its ratio to each round's `of`, named `ofWhat`.
std::string CaptionAgainst(const std::vector<double>& fps, const std::vector<double>& of, const char* ofWhat,
                           const char* ratioFormat = "%.2f") {
    // Scaled for printing only: 250000000 becomes 250. The ratio below takes the unscaled rates,
    // so `of` must be in plain units per second too.
    std::vector<double> millions;
    for (const double rate : fps) {
        millions.push_back(rate / 1e6);
    }
    return korvelin::bench::Format(SpreadOf(millions), "%.1f") + " M fps, " +
           korvelin::bench::Format(SpreadOfRatios(fps, of), ratioFormat) + " x " + ofWhat;
}

// The pass of the real program as its caption counts passes: ns a pass at rest, and how much longer one is while
// dragging.
void PassFromCaptionRows(const char* where, const std::vector<CaptionFigures>& rounds) {
    std::vector<double> ns;
    for (const double fps : AtRest(rounds)) {
        // One caption count stands for one pass, so 100000000 fps gives 10 ns. Each round is
        // converted before the spread is taken over the rounds.
        ns.push_back(1e9 / fps);
    }
    Row((std::string("Program's pass at rest, from its caption, ") + where).c_str(),
        korvelin::bench::Format(SpreadOf(ns), "%.2f") + " ns");
    // The rates go in as rest over dragging, the reverse of the label, because time is the inverse
    // of rate: 200 M fps at rest and 100 M fps dragging are 5 ns and 10 ns, a ratio of 2.
    Row((std::string("Program's pass, dragging / at rest, ") + where).c_str(),
        korvelin::bench::Format(SpreadOfRatios(AtRest(rounds), Dragging(rounds)), "%.2f") + " x");
}

void LoopRows(const std::vector<korvelin::bench::LoopFigures>& loop) {
    using korvelin::bench::LoopFigures;
    const std::vector<double> rest = Each(loop, [](const LoopFigures& round) { return round.passNsAtRest; });
    const std::vector<double> dragging = Each(loop, [](const LoopFigures& round) { return round.passNsDragging; });
    Row("Loop pass under Xvfb, at rest", korvelin::bench::Format(SpreadOf(rest), "%.2f") + " ns a pass");
    Row("Loop pass under Xvfb, while dragging", korvelin::bench::Format(SpreadOf(dragging), "%.2f") + " ns a pass");
    // These are already times, so dragging comes first here, unlike the ratio made from caption
    // rates in PassFromCaptionRows.
    Row("Loop pass under Xvfb, dragging / at rest",
        korvelin::bench::Format(SpreadOfRatios(dragging, rest), "%.2f") + " x");
    Row("Presents per second, at rest",
        korvelin::bench::Format(
            SpreadOf(Each(loop, [](const LoopFigures& round) { return round.presentsPerSecondAtRest; })), "%.1f"));
    Row("Presents per second, while dragging",
        korvelin::bench::Format(
            SpreadOf(Each(loop, [](const LoopFigures& round) { return round.presentsPerSecondDragging; })), "%.1f"));
    const Spread median = SpreadOf(Each(loop, [](const LoopFigures& round) { return round.latencyMedianUs; }));
    const Spread p99 = SpreadOf(Each(loop, [](const LoopFigures& round) { return round.latencyP99Us; }));
    const Spread most = SpreadOf(Each(loop, [](const LoopFigures& round) { return round.latencyMaxUs; }));
    // The median is shown with its spread over the rounds, but the two tail figures show just the
    // worst round: 99th percentiles of 80, 95 and 90 us print as 95.
    Row("Pointer event at the X server to its handler", "median " + korvelin::bench::Format(median, "%.0f") +
                                                            " us, 99th percentile at most " +
                                                            Format("%.0f us, max %.0f us", p99.most, most.most));
    // A single round without the watch turns the answer to "no", as the row speaks for the whole
    // run.
    const bool watching = std::all_of(loop.begin(), loop.end(),
                                      [](const LoopFigures& round) { return round.watchingInput; });
    Row("Idle passes skip SDL's pump", watching ? "yes (SIGIO on the X11 connection)" : "no");
}

void CaptionRows(const korvelin::bench::RoundFigures& rounds) {
    const std::vector<double>& yardstick = rounds.yardstickRate;
    Row("Caption rate, at rest", CaptionAgainst(AtRest(rounds.x11), yardstick, "the yardstick", "%.0f"));
    Row("Caption rate, while dragging", CaptionAgainst(Dragging(rounds.x11), yardstick, "the yardstick", "%.0f"));
    PassFromCaptionRows("Xvfb", rounds.x11);
    const std::vector<CaptionFigures> sway = SwayCaptions(rounds);
    // Rest is set against rest and dragging against dragging, so the ratio shows the change of
    // display and not the cost of a drag.
    Row("Caption rate under sway, at rest", CaptionAgainst(AtRest(sway), AtRest(rounds.x11), "Xvfb's"));
    Row("Caption rate under sway, while dragging", CaptionAgainst(Dragging(sway), Dragging(rounds.x11), "Xvfb's"));
    Row("Caption under sway, at rest, x the yardstick",
        korvelin::bench::Format(SpreadOfRatios(AtRest(sway), yardstick), "%.0f") + " x");
    PassFromCaptionRows("sway", sway);
    using korvelin::bench::WaylandFigures;
    // Threads and memory are given as the largest reading of any round, not as a spread.
    Row("Threads under sway, window open",
        Format("%.0f", SpreadOf(Each(rounds.sway, [](const WaylandFigures& round) { return round.threads; })).most));
    Row("Resident memory under sway, window open",
        Format("%.1f MiB",
               SpreadOf(Each(rounds.sway, [](const WaylandFigures& round) { return round.residentMiB; })).most));
    // Without wine readings its rows are left out altogether, so the row count at the end differs
    // between set-ups.
    if (!rounds.wine.empty()) {
        Row("Caption rate under wine, at rest", CaptionAgainst(AtRest(rounds.wine), AtRest(rounds.x11), "Xvfb's"));
        Row("Caption rate under wine, while dragging",
            CaptionAgainst(Dragging(rounds.wine), Dragging(rounds.x11), "Xvfb's"));
    }
    // The page's readings are plain rates at rest, so they need no AtRest and have no dragging
    // row.
    if (!rounds.page.empty()) {
        Row("Caption rate in a page (Chromium), at rest", CaptionAgainst(rounds.page, AtRest(rounds.x11), "Xvfb's"));
    }
}

void CreepingRows(const korvelin::bench::RoundFigures& rounds) {
    // The search's result is kept for the life of the process, so this names the same hold that
    // MeasureCreepingPass puts down, without searching again. It throws if no hold was found.
    const korvelin::bench::CreepingPlace place = korvelin::bench::FoundCreepingPlace();
    Row("Creeping hold found from the rest ring",
        Format("bead %.0f put down at (%.0f, %.0f) twips", place.bead, place.left, place.top));
    using korvelin::bench::CreepingPassFigures;
    Row("Loop pass under Xvfb, creeping hold",
        korvelin::bench::Format(SpreadOf(Each(rounds.creepingPass,
                                              [](const CreepingPassFigures& round) { return round.passNs; })),
                                "%.1f") +
            " ns a pass");
    Row("Presents per second, creeping hold",
        korvelin::bench::Format(SpreadOf(
                                    Each(rounds.creepingPass,
                                         [](const CreepingPassFigures& round) { return round.presentsPerSecond; })),
                                "%.1f"));
    Row("Caption rate, creeping hold",
        CaptionAgainst(rounds.creepingFps, rounds.yardstickRate, "the yardstick", "%.1f"));
}

// The program's footprint and how it keeps up, measured from outside it, once.
void ProgramFootprintRows(const std::string& binary) {
    const korvelin::bench::FootprintFigures footprint = korvelin::bench::MeasureFootprint(binary);
    Row("Threads of the running program", Format("%.0f", footprint.threads));
    Row("Resident memory, window open", Format("%.1f MiB", footprint.residentMiB));
    Row("Exec to a mapped window", Format("median %.1f ms", footprint.execToMappedMs));
    // Measured after the footprint rows are out, so a failure here does not lose them.
    const korvelin::bench::MoveToPixelsFigures move = korvelin::bench::MeasureMoveToPixels(binary);
    Row("Pointer move at the X server to its pixels",
        Format("median %.0f us, max %.0f us", move.medianUs, move.maxUs));
}

void FloodRows(const std::string& binary) {
    // This flood lasts 5 s and the heavy one 10 s, which make up the 15 s that main announces;
    // change them together.
    const korvelin::bench::FloodFigures flood = korvelin::bench::MeasureFlood(binary, 5.0, 60);
    Row("Longest caption gap under a flood of moves",
        Format("%.2f s (%.0f moves/s)", flood.longestCaptionGapS, flood.movesPerSecond));
    Row("Resident memory: before, end of, after a flood",
        Format("%.1f, %.1f, %.1f MiB", flood.residentBeforeMiB, flood.residentAtEndMiB, flood.residentAfterMiB));
    // Twice the rate, for twice as long: the flood that used to outrun SDL's pump and leave its queues behind.
    const korvelin::bench::FloodFigures heavy = korvelin::bench::MeasureFlood(binary, 10.0, 120);
    Row("Longest caption gap under a heavy flood",
        Format("%.3f s (%.0f moves/s)", heavy.longestCaptionGapS, heavy.movesPerSecond));
    Row("Resident memory: before, end, after heavy flood",
        Format("%.1f, %.1f, %.1f MiB", heavy.residentBeforeMiB, heavy.residentAtEndMiB, heavy.residentAfterMiB));
}

// The plan from the words Google Benchmark left: --rounds=N and --program=PATH (another build's korvelin, read
// by the same bench).
korvelin::bench::RoundPlan PlanFrom(int argc, char* argv[]) {
    korvelin::bench::RoundPlan plan;
    // The built-in paths go in first, so that a word on the command line can replace them.
    plan.program = KORVELIN_BINARY;
#ifdef KORVELIN_WINDOWS_PROGRAM
    // The runner comes before the program it runs, the word order MeasureCaption expects of a
    // command.
    plan.wineCommand = {KORVELIN_WINE_RUN, KORVELIN_WINDOWS_PROGRAM};
#endif
    plan.page = korvelin::bench::ConfiguredPageBuild();
    for (int at = 1; at < argc; ++at) {
        const std::string word = argv[at];
        if (word.starts_with("--rounds=")) {
            // The prefix is 9 characters long, so "--rounds=12" leaves "12". Text that is no
            // number makes std::stoi throw, which main reports like any other failure.
            plan.rounds = std::stoi(word.substr(9));
        } else if (word.starts_with("--program=")) {
            // The other build is used for the footprint and flood rows too, as main hands them
            // plan.program.
            plan.program = word.substr(10);
        } else {
            // An unknown word ends the run before anything is measured, so a mistyped flag costs
            // no waiting.
            throw std::invalid_argument("korvelin_bench [benchmark flags] [--rounds=N] [--program=PATH]: " + word);
        }
    }
    // Checked after the loop, so it judges the value that counts when the flag is given more than
    // once.
    if (plan.rounds < 1) {
        throw std::invalid_argument("--rounds needs at least one round");
    }
    return plan;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Each row goes out as it is measured, whatever stdout is: a pipe to a log is block-buffered otherwise.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Takes the library's own flags out of argv and lowers argc, so it must run before PlanFrom,
    // which refuses words it does not know.
    benchmark::Initialize(&argc, argv);
    try {
        const korvelin::bench::RoundPlan plan = PlanFrom(argc, argv);
        // The dashes match the columns: 48 characters plus a space on either side make 50, and
        // "Figure" with its two spaces makes 8.
        std::printf("| %-48s | %s |\n|%s|%s|\n", "Measure", "Figure", std::string(50, '-').c_str(),
                    std::string(8, '-').c_str());
        Row("Rounds, each reading of every program once",
            Format("%.0f, in turns; a caption the mean of %.0f readouts", plan.rounds, plan.readouts));
        Begin("the sweeps with no window, each in runs of its own (about a minute)");
        Collector collector;
        // Passing the collector replaces the library's console output, which would otherwise break
        // up the table.
        benchmark::RunSpecifiedBenchmarks(&collector);

        Begin(std::to_string(plan.rounds) + " rounds of the programs' captions, the yardstick and the run loop");
        // Returns once all rounds are over, so the rows drawn from them come out together
        // afterwards.
        const korvelin::bench::RoundFigures rounds = korvelin::bench::RunRounds(plan);
        std::vector<double> millions;
        for (const double rate : rounds.yardstickRate) {
            millions.push_back(rate / 1e6);
        }
        Row("Yardstick in the rounds", korvelin::bench::Format(SpreadOf(millions), "%.3f") + " M sweeps/s");
        LoopRows(rounds.loop);
        CaptionRows(rounds);
        CreepingRows(rounds);
        Begin("the program's footprint and the pointer's path to the screen");
        ProgramFootprintRows(plan.program);
        Begin("floods of pointer moves (15 s)");
        FloodRows(plan.program);
    } catch (const std::exception& error) {
        // Rows measured before the failure stay on stdout; the exit code and the absent row count
        // show that the table is incomplete.
        std::fprintf(stderr, "korvelin_bench: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "korvelin_bench: %d rows\n", rowsPrinted);
    return 0;
}
