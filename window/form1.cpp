// The window's start-up, run loop, program end and frame-rate readout.
#include "form1.hpp"

#include "constants.hpp"
#include "caption.hpp"
#include "checked.hpp"

namespace korvelin {

void Form1::Form_Load() {
    StartUp();
    toolkit_.HandOverRunLoop(*this);
    for (;;) {
        RunPass();
    }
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

void Form1::RunPassesUntil(const SliceEnd& end) {
    do {
        RunPass();
    } while (!end.Reached());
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
