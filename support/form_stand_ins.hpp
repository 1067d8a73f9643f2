// Bases for the tests' stand-ins of the window's handlers: one that ignores every event, one that passes each on.
#pragma once

#include <cstdint>

#include "toolkit.hpp"

namespace korvelin::testing {

/// Every handler does nothing; a stand-in overrides only the events it looks at.
class QuietForm : public FormEvents {
public:
    void Form_Unload(std::int16_t& /*Cancel*/) override {}
    void Timer1_Timer() override {}
    void Image1_MouseDown(std::int16_t, std::int16_t, std::int16_t, float, float) override {}
    void Image1_MouseMove(std::int16_t, std::int16_t, std::int16_t, float, float) override {}
    void Image1_MouseUp(std::int16_t, std::int16_t, std::int16_t, float, float) override {}
};

/// Every handler passes the event on to another form unchanged; a spy overrides only the
/// events it looks at, and calls RelayForm's handler to pass them on.
class RelayForm : public FormEvents {
public:
    explicit RelayForm(FormEvents& form) : form_(form) {}

    void Form_Unload(std::int16_t& Cancel) override { form_.Form_Unload(Cancel); }
    void Timer1_Timer() override { form_.Timer1_Timer(); }
    void Image1_MouseDown(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) override {
        form_.Image1_MouseDown(Index, Button, Shift, X, Y);
    }
    void Image1_MouseMove(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) override {
        form_.Image1_MouseMove(Index, Button, Shift, X, Y);
    }
    void Image1_MouseUp(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) override {
        form_.Image1_MouseUp(Index, Button, Shift, X, Y);
    }

private:
    FormEvents& form_;
};

}  // namespace korvelin::testing
