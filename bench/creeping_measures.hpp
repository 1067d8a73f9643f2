// Figures of the creeping hold: the state where every pass must compute its sweep.
#pragma once

#include <string>

namespace korvelin::bench {

struct CreepingFigures {
    /// The bead held and where it was put down, twips.
    int bead = -1;
    float left = 0;
    float top = 0;
    double passNs = 0;
    double presentsPerSecond = 0;
    double fps = 0;
};

/// Finds the creeping hold from the rest ring, then puts it down with XTest from the ring
/// at rest: in this process's run loop on a private Xvfb for the pass cost and presents,
/// and in the real program for its caption.
CreepingFigures MeasureCreepingHold(const std::string& binary, double seconds, int readouts);

}  // namespace korvelin::bench
