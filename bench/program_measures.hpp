// Figures of the real program from outside: its threads and memory, how soon its window maps,
// how soon a move shows, and how it keeps up under a flood of pointer input.
#pragma once

#include <string>

namespace korvelin::bench {

struct FootprintFigures {
    /// Threads of the running program, from /proc/PID/task.
    int threads = 0;
    /// Resident memory a second after its window mapped, MiB.
    double residentMiB = 0;
    /// From fork-and-exec to the window's MapNotify, the median of a few starts, ms.
    double execToMappedMs = 0;
};

/// Starts the program a few times on a private Xvfb.
FootprintFigures MeasureFootprint(const std::string& binary);

struct MoveToPixelsFigures {
    double medianUs = 0;
    double maxUs = 0;
};

/// Holds a bead and moves it, timing each move from the X server to the moved bead's pixels on the screen.
MoveToPixelsFigures MeasureMoveToPixels(const std::string& binary);

struct FloodFigures {
    /// Pointer moves a second that the flood sent.
    double movesPerSecond = 0;
    /// The longest time between two caption changes while the flood ran, by the X server's clock, s.
    double longestCaptionGapS = 0;
    /// Resident memory before the flood, at its end, and two seconds after it, MiB.
    double residentBeforeMiB = 0;
    double residentAtEndMiB = 0;
    double residentAfterMiB = 0;
};

/// Holds a bead and floods the program with `movesPerMs` pointer moves a millisecond for `seconds`.
FloodFigures MeasureFlood(const std::string& binary, double seconds, double movesPerMs);

}  // namespace korvelin::bench
