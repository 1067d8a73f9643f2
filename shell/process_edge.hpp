// What the program asks of its operating system's process, beyond any display: standard streams, signals.
#pragma once

namespace korvelin {

/// Opens /dev/null on whichever of the standard streams 0, 1 and 2 are closed, so that no connection or file
/// the program opens later takes their place (a message meant for stderr would otherwise go into the display
/// connection). Where the system has no such streams to lose, nothing.
void KeepStandardStreamsOpen();

/// A write to a pipe whose reader is gone (a launcher's log reader that died) fails with EPIPE instead of ending
/// the program by SIGPIPE: a run-time error then still ends with its own status, 1.
void SurviveBrokenPipes();

/// Reaching a limit the system puts on the process (its processor time, the size of a file it writes) ends the
/// program in words and with status 1, as a run-time error does, rather than by the signal's default, a core dump
/// with no words. The words go to stderr alone: the limit leaves no time for a message box.
void EndInWordsAtResourceLimits();

/// While the displays are tried before SDL starts, which may take as long as the tries' deadlines: a termination
/// request or an interrupt ends the program at once with status 0, as either does once the window shows. Undone
/// by LeaveTerminationToSdl, since SDL takes the two signals at its start only where nothing else has them.
void EndAtOnceOnTermination();
void LeaveTerminationToSdl();

/// Once SDL's video has started: a hang-up (the terminal closed) ends the program as a termination request does,
/// with status 0, through SDL's own handling of SIGTERM.
void EndOnHangUpAsOnTermination();

/// While the error's message box is up, the error is what the program ends with: a termination request ends
/// it at once with status 1, and a child process SDL may show the box from ends with this process.
void TieTheBoxToThisProcess();

}  // namespace korvelin
