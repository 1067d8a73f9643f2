// Figures of the whole run loop under Xvfb: pass time, presents, input latency, caption rates.
#pragma once

#include <string>
#include <vector>

struct _XDisplay;

namespace korvelin {
class Form1;
}

namespace korvelin::e2e {
class XServer;
}

namespace korvelin::bench {

/// Makes the X server `server` the display this process's windows open on, whatever display the session names.
void OpenWindowsOn(const e2e::XServer& server);

/// How many passes of the run loop ran, in how many seconds.
struct LoopRun {
    long passes;
    double seconds;
};

/// Runs the loop's passes for `seconds`. The clock is read every 1024 passes, which keeps its cost out of the
/// figure.
LoopRun RunLoopFor(Form1& form, double seconds);

struct LoopFigures {
    double passNsAtRest = 0;
    double passNsDragging = 0;
    double presentsPerSecondAtRest = 0;
    double presentsPerSecondDragging = 0;
    double latencyMedianUs = 0;
    double latencyP99Us = 0;
    double latencyMaxUs = 0;
    bool watchingInput = false;
};

struct CaptionFigures {
    double fpsAtRest = 0;
    double fpsDragging = 0;
};

/// Runs the window and its loop in this process on a private Xvfb.
LoopFigures MeasureLoop(double secondsEach);

/// The mean of `readouts` caption readouts of the window, the first one left out as it may be partial.
double MeanReadout(_XDisplay* display, unsigned long window, int readouts);

/// Runs the real program (the command's words: a binary, or a runner and the program it runs) on a private Xvfb
/// and reads its caption, at rest and while dragged.
CaptionFigures MeasureCaption(const std::vector<std::string>& command, int readouts);

}  // namespace korvelin::bench
