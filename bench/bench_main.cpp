// korvelin_bench: prints one table of the sweep's and the whole run loop's figures on this machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "creeping_measures.hpp"
#include "loop_measures.hpp"
#include "page_measures.hpp"
#include "program_measures.hpp"
#include "wayland_measures.hpp"

namespace {

// Whether a run ended without a figure: Google Benchmark 1.7 says so in error_occurred, 1.8 and later in skipped.
template <typename RunT>
bool EndedWithoutFigure(const RunT& run) {
    if constexpr (requires { run.error_occurred; }) {
        return run.error_occurred;
    } else {
        return run.skipped != decltype(run.skipped){};
    }
}

void Row(const char* measure, const std::string& value);

// Keeps each benchmark's real time per iteration, in ns, the fastest of its repetitions, and prints its row once
// its last repetition has run.
class Collector final : public benchmark::BenchmarkReporter {
public:
    /// Benchmark name and ns an iteration, in the order they first ran.
    std::vector<std::pair<std::string, double>> nsPerSweep;

    [[nodiscard]] double Of(const std::string& name) const {
        for (const auto& [runName, ns] : nsPerSweep) {
            if (runName == name) {
                return ns;
            }
        }
        throw std::runtime_error("no figure for " + name);
    }

    bool ReportContext(const Context& /*context*/) override { return true; }
    // Called once a benchmark's repetitions have all run.
    void ReportRuns(const std::vector<Run>& runs) override {
        std::string name;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !EndedWithoutFigure(run)) {
                name = run.run_name.function_name;
                Keep(name, run.GetAdjustedRealTime());
            }
        }
        if (!name.empty()) {
            const double ns = Of(name);
            char figure[96];
            std::snprintf(figure, sizeof figure, "%.1f ns a sweep (%.0f sweeps/s)", ns, 1e9 / ns);
            Row(name.c_str(), figure);
        }
    }

private:
    void Keep(const std::string& name, double ns) {
        const auto kept = std::find_if(nsPerSweep.begin(), nsPerSweep.end(),
                                       [&](const std::pair<std::string, double>& row) { return row.first == name; });
        if (kept == nsPerSweep.end()) {
            nsPerSweep.emplace_back(name, ns);
        } else {
            kept->second = std::min(kept->second, ns);
        }
    }
};

int rowsPrinted = 0;

void Row(const char* measure, const std::string& value) {
    std::printf("| %-48s | %s |\n", measure, value.c_str());
    ++rowsPrinted;
}

// The stages that take seconds each, told on stderr as each starts, so that a terminal sees the run go on.
constexpr int Stages = 9;
int stagesBegun = 0;

void Begin(const char* stage) { std::fprintf(stderr, "korvelin_bench: [%d/%d] %s\n", ++stagesBegun, Stages, stage); }

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// The program's footprint and how it keeps up, measured from outside it.
// The creeping hold, found and put down by the bench itself; yardstickRate in sweeps a second.
void CreepingRows(const std::string& binary, double yardstickRate) {
    const korvelin::bench::CreepingFigures creeping = korvelin::bench::MeasureCreepingHold(binary, 3.0, 4);
    Row("Creeping hold found from the rest ring",
        Format("bead %.0f put down at (%.0f, %.0f) twips", creeping.bead, creeping.left, creeping.top));
    Row("Loop pass under Xvfb, creeping hold",
        Format("%.1f ns a pass (%.0f passes/s)", creeping.passNs, 1e9 / creeping.passNs));
    Row("Presents per second, creeping hold", Format("%.1f", creeping.presentsPerSecond));
    Row("Caption rate, creeping hold",
        Format("%.0f fps, %.1f x the yardstick", creeping.fps, creeping.fps / yardstickRate));
}

void ProgramFootprintRows(const std::string& binary) {
    const korvelin::bench::FootprintFigures footprint = korvelin::bench::MeasureFootprint(binary);
    Row("Threads of the running program", Format("%.0f", footprint.threads));
    Row("Resident memory, window open", Format("%.1f MiB", footprint.residentMiB));
    Row("Exec to a mapped window", Format("median %.1f ms", footprint.execToMappedMs));
    const korvelin::bench::MoveToPixelsFigures move = korvelin::bench::MeasureMoveToPixels(binary);
    Row("Pointer move at the X server to its pixels",
        Format("median %.0f us, max %.0f us", move.medianUs, move.maxUs));
}

void FloodRows(const std::string& binary) {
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

}  // namespace

int main(int argc, char* argv[]) {
    // Each row goes out as it is measured, whatever stdout is: a pipe to a log is block-buffered otherwise.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    benchmark::Initialize(&argc, argv);
    std::printf("| %-48s | %s |\n|%s|%s|\n", "Measure", "Figure", std::string(50, '-').c_str(),
                std::string(8, '-').c_str());
    Begin("the sweeps, each against the yardstick (about a minute)");
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    try {
        // The yardstick is the faster of the plain sweep's two rates, the stricter comparison.
        const double plainNs = std::min(collector.Of("Yardstick plain sweep, contracting"),
                                        collector.Of("Yardstick plain sweep, at rest"));
        const double yardstickRate = 1e9 / plainNs;

        Begin("the run loop's passes in this process, under Xvfb");
        const korvelin::bench::LoopFigures loop = korvelin::bench::MeasureLoop(3.0);
        Row("Loop pass under Xvfb, at rest",
            Format("%.1f ns a pass (%.0f passes/s)", loop.passNsAtRest, 1e9 / loop.passNsAtRest));
        Row("Loop pass under Xvfb, while dragging",
            Format("%.1f ns a pass (%.0f passes/s)", loop.passNsDragging, 1e9 / loop.passNsDragging));
        Row("Presents per second, at rest", Format("%.1f", loop.presentsPerSecondAtRest));
        Row("Presents per second, while dragging", Format("%.1f", loop.presentsPerSecondDragging));
        Row("Pointer event at the X server to its handler",
            Format("median %.0f us, 99th percentile %.0f us, max %.0f us", loop.latencyMedianUs, loop.latencyP99Us,
                   loop.latencyMaxUs));
        Row("Idle passes skip SDL's pump", loop.watchingInput ? "yes (SIGIO on the X11 connection)" : "no");

        Begin("the program's caption under Xvfb");
        const korvelin::bench::CaptionFigures caption = korvelin::bench::MeasureCaption({KORVELIN_BINARY}, 4);
        Row("Caption rate, at rest",
            Format("%.0f fps, %.1f x the yardstick", caption.fpsAtRest, caption.fpsAtRest / yardstickRate));
        Row("Caption rate, while dragging",
            Format("%.0f fps, %.1f x the yardstick", caption.fpsDragging, caption.fpsDragging / yardstickRate));

        Begin("the program under sway");
        const korvelin::bench::WaylandFigures sway = korvelin::bench::MeasureWayland(KORVELIN_BINARY, 4);
        const korvelin::bench::CaptionFigures& wayland = sway.caption;
        Row("Caption rate under sway, at rest",
            Format("%.0f fps, %.2f x the rate under Xvfb", wayland.fpsAtRest, wayland.fpsAtRest / caption.fpsAtRest));
        Row("Caption rate under sway, while dragging",
            Format("%.0f fps, %.2f x the rate under Xvfb", wayland.fpsDragging,
                   wayland.fpsDragging / caption.fpsDragging));
        Row("Threads under sway, window open", Format("%.0f", sway.threads));
        Row("Resident memory under sway, window open", Format("%.1f MiB", sway.residentMiB));

        Begin("korvelin.exe under wine, where the windows build is there");
#ifdef KORVELIN_WINDOWS_PROGRAM
        // korvelin.exe of the windows build, in the same run, where that build is there.
        const korvelin::bench::CaptionFigures wine = korvelin::bench::MeasureCaption({KORVELIN_WINE_RUN,
                                                                                      KORVELIN_WINDOWS_PROGRAM},
                                                                                     4);
        Row("Caption rate under wine, at rest",
            Format("%.0f fps, %.2f x the rate under Xvfb", wine.fpsAtRest, wine.fpsAtRest / caption.fpsAtRest));
        Row("Caption rate under wine, while dragging",
            Format("%.0f fps, %.2f x the rate under Xvfb", wine.fpsDragging, wine.fpsDragging / caption.fpsDragging));
#endif
        Begin("the page in Chromium, where the web build is there");
        // The page where a web build is there to read, beside the X11 rate of this run.
        if (const korvelin::bench::PageBuild page = korvelin::bench::ConfiguredPageBuild(); !page.webDir.empty()) {
            const double pageFps = korvelin::bench::MeasurePageCaption(page, 4);
            Row("Caption rate in a page (Chromium), at rest",
                Format("%.0f fps, %.2f x the rate under Xvfb", pageFps, pageFps / caption.fpsAtRest));
        }
        Begin("the creeping hold, found from the rest ring");
        CreepingRows(KORVELIN_BINARY, yardstickRate);
        Begin("the program's footprint and the pointer's path to the screen");
        ProgramFootprintRows(KORVELIN_BINARY);
        Begin("floods of pointer moves (15 s)");
        FloodRows(KORVELIN_BINARY);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korvelin_bench: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "korvelin_bench: %d rows\n", rowsPrinted);
    return 0;
}
