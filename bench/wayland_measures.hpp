// The caption rates of the real program under a headless sway, for comparison with those under Xvfb.
#pragma once

#include <string>

#include "loop_measures.hpp"

namespace korvelin::bench {

/// Runs the real program under a private headless sway and reads its caption, at rest and
/// while a bead is carried round a circle with one virtual-pointer move a millisecond.
CaptionFigures MeasureWaylandCaption(const std::string& binary, int readouts);

}  // namespace korvelin::bench
