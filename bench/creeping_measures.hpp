// Figures of the creeping hold: the state where every pass must compute its sweep.
#pragma once

#include <string>

namespace korvelin::bench {

/// The bead held and where it was put down, twips: the creeping hold found from the rest ring.
struct CreepingPlace {
    int bead = -1;
    float left = 0;
    float top = 0;
};

struct CreepingPassFigures {
    double passNs = 0;
    double presentsPerSecond = 0;
};

/// Where the search round the rest ring finds the creeping hold.
CreepingPlace FoundCreepingPlace();

/// Puts the creeping hold down with XTest from the ring at rest in this process's run loop on a private Xvfb,
/// and times its passes for `seconds`.
CreepingPassFigures MeasureCreepingPass(double seconds);

/// Puts the creeping hold down in the real program on a private Xvfb: the mean of `readouts` caption readouts.
double MeasureCreepingCaption(const std::string& binary, int readouts);

}  // namespace korvelin::bench
