// The caption rates and the footprint of the real program under a headless sway, for comparison with Xvfb's.
#pragma once

#include <string>

#include "loop_measures.hpp"

namespace korvelin::bench {

struct WaylandFigures {
    CaptionFigures caption;
    /// Threads and resident memory of the program with its window open and the ring at rest.
    int threads = 0;
    double residentMiB = 0;
};

/// Runs the real program under a private headless sway and reads its caption, at rest and
/// while a bead is carried round a circle with one virtual-pointer move a millisecond.
WaylandFigures MeasureWayland(const std::string& binary, int readouts);

}  // namespace korvelin::bench
