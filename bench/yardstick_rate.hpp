// The yardstick's rate measured in a round of the bench, beside the program's caption.
#pragma once

namespace korvelin::bench {

/// Sweeps a second of the plain sweep, the faster of its rate while the ring contracts and at rest (the stricter
/// comparison), each timed for `secondsEach` in this process.
double YardstickRate(double secondsEach);

}  // namespace korvelin::bench
