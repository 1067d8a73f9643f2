// The one window: its window-level variables, its handlers and the run loop.
#pragma once

#include <cstdint>

#include "drag.hpp"
#include "resting_sweep.hpp"
#include "sprites.hpp"
#include "toolkit.hpp"

namespace korvelin {

class Form1 final : public FormEvents, public PassLoop {
public:
    /// The toolkit has built the window, its running timer and the sprites of Image1.
    Form1(Toolkit& toolkit, SpriteStore& Image1) : toolkit_(toolkit), Image1_(Image1) {}

    /// Shows the window and runs the sweep and the pump, again and again, for good. Where the platform runs
    /// the passes itself (a browser page), the toolkit takes them over and never gives the thread back.
    [[noreturn]] void Form_Load();
    /// Start-up before the run loop: no hold, the window shown, the count at 0.
    void StartUp();
    /// One pass of the run loop: a sweep, the pump, and the pass counted.
    void RunPass();
    void RunPassesUntil(const SliceEnd& end) override;

    void Form_Unload(std::int16_t& Cancel) override;
    void Timer1_Timer() override;
    void Image1_MouseDown(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) override;
    void Image1_MouseMove(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) override;
    void Image1_MouseUp(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) override;

    [[nodiscard]] const DragVariables& Drag() const { return drag_; }
    [[nodiscard]] std::int32_t FrameCount() const { return FrameCount_; }

private:
    void MoveObjects();

    Toolkit& toolkit_;
    SpriteStore& Image1_;
    RestingSweep sweep_;
    DragVariables drag_{};
    /// Run-loop passes since the last readout.
    std::int32_t FrameCount_ = 0;
};

}  // namespace korvelin
