// What the program asks of its operating system's process, beyond any display: standard streams, signals.
#pragma once

namespace korvelin {

/// Opens /dev/null on whichever of the standard streams 0, 1 and 2 are closed, so that no connection or file
/// the program opens later takes their place (a message meant for stderr would otherwise go into the display
/// connection). Where the system has no such streams to lose, nothing.
void KeepStandardStreamsOpen();

/// While the error's message box is up, the error is what the program ends with: a termination request ends
/// it at once with status 1, and a child process SDL may show the box from ends with this process.
void TieTheBoxToThisProcess();

}  // namespace korvelin
