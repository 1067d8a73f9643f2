// The window's start-up, run loop, program end and frame-rate readout.
#include "form1.hpp"

#include "constants.hpp"
#include "caption.hpp"
#include "checked.hpp"

#if defined(__EMSCRIPTEN__)
#include <exception>

#include <emscripten.h>
#endif

namespace korvelin {
namespace {

#if defined(__EMSCRIPTEN__)
// Of each animation frame (16.7 ms at 60 Hz) the run loop takes this much; the rest is the browser's, to
// deliver input and paint.
constexpr std::chrono::milliseconds PageSlice{12};

// A browser page must get its thread back; under Node (the unit tests) the loop may spin as on a desktop.
// The body is JavaScript, which clang-format would take apart as C++.
// clang-format off
EM_JS(int, InBrowserPage, (), { return typeof document !== 'undefined'; });
// clang-format on

// The page calls this each animation frame, long after the thread left main's try block. An error ends the
// program through std::terminate, called while the error is still being handled, so that the handler main
// installs can report it.
void RunPageSlice(void* form) {
    try {
        static_cast<Form1*>(form)->RunSlice(PageSlice);
    } catch (...) {
        emscripten_cancel_main_loop();
        std::terminate();
    }
}
#endif

}  // namespace

void Form1::Form_Load() {
    StartUp();
#if defined(__EMSCRIPTEN__)
    if (InBrowserPage() != 0) {
        // Hands the thread to the page for good: this throws past every caller and never returns; the
        // objects main holds stay alive.
        emscripten_set_main_loop_arg(RunPageSlice, this, 0, 1);
    }
#endif
    for (;;) {
        RunPass();
    }
}

void Form1::RunSlice(std::chrono::steady_clock::duration length) {
    // In a page the clock is a call out to the browser, dearer than a pass at rest: it is read between batches.
    constexpr int PassesBetweenClockReads = 32;
    const auto end = std::chrono::steady_clock::now() + length;
    do {
        for (int pass = 0; pass < PassesBetweenClockReads; ++pass) {
            RunPass();
        }
    } while (std::chrono::steady_clock::now() < end);
}

void Form1::StartUp() {
    // No hold before the window shows, so before any pointer event can come.
    drag_.DragIndexNo = NoBead;
    toolkit_.Show();
    FrameCount_ = 0;
}

void Form1::RunPass() {
    MoveObjects();
    toolkit_.PumpEvents(*this);
    // After the pump: the pass during whose pump a tick came counts toward the next readout.
    FrameCount_ = CheckedAdd(FrameCount_, 1);
}

void Form1::Form_Unload(std::int16_t& /*Cancel*/) {
    // A close is never refused; the run loop is left inside its pump.
    toolkit_.EndProgram();
}

void Form1::Timer1_Timer() {
    toolkit_.SetCaption(ReadoutCaption(FrameCount_));
    FrameCount_ = 0;
}

void Form1::Image1_MouseDown(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) {
    korvelin::Image1_MouseDown(drag_, Index, Button, Shift, X, Y);
}

void Form1::Image1_MouseMove(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) {
    korvelin::Image1_MouseMove(drag_, Image1_, Index, Button, Shift, X, Y);
}

void Form1::Image1_MouseUp(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) {
    korvelin::Image1_MouseUp(drag_, Index, Button, Shift, X, Y);
}

void Form1::MoveObjects() { sweep_.MoveObjects(Image1_, drag_.DragIndexNo); }

}  // namespace korvelin
