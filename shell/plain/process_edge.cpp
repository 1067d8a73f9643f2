// A process without POSIX's standard streams and signals (Windows, a browser page): nothing to guard.
#include "process_edge.hpp"

namespace korvelin {

void KeepStandardStreamsOpen() {}

void SurviveBrokenPipes() {}

void EndInWordsAtResourceLimits() {}

void EndAtOnceOnTermination() {}

void LeaveTerminationToSdl() {}

void EndOnHangUpAsOnTermination() {}

void TieTheBoxToThisProcess() {}

}  // namespace korvelin
