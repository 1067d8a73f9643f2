// What the window asks of the toolkit, and the handlers the toolkit raises from its pump.
#pragma once

#include <atomic>

#include <cstdint>
#include <string>

#include "pass_clock.hpp"
#include "pointer_sets.hpp"
#include "slice_end.hpp"

namespace korvelin {

/// The window's event handlers. After start-up the toolkit raises them only from inside PumpEvents.
class FormEvents {
public:
    virtual ~FormEvents() = default;
    virtual void Form_Unload(std::int16_t& Cancel) = 0;
    virtual void Timer1_Timer() = 0;
    virtual void Image1_MouseDown(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) = 0;
    virtual void Image1_MouseMove(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) = 0;
    virtual void Image1_MouseUp(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) = 0;
};

/// The run loop's passes, for a toolkit whose platform runs them itself in slices of time.
class PassLoop {
public:
    virtual ~PassLoop() = default;
    /// Passes of the run loop, each a sweep, the pump, and the pass counted, until the first after which `end`
    /// is reached; at least one. One call a slice: the passes themselves call nothing through this interface.
    virtual void RunPassesUntil(const SliceEnd& end) = 0;
};

/// The window operations of the toolkit. Each failure raises RuntimeError.
class Toolkit {
public:
    virtual ~Toolkit() = default;
    /// Makes the window visible, modeless and without owner.
    virtual void Show() = 0;
    /// Puts text in the title bar.
    virtual void SetCaption(const std::string& text) = 0;
    /// Handles every pending input, paint, tick and close event to its end, then returns. Called every pass: a
    /// pass the toolkit has said can find nothing due (SkipIdlePumps) returns at once, with no call.
    void PumpEvents(FormEvents& form) {
        if (idleClock_ != nullptr && !inputWaits_->load(std::memory_order_relaxed) && idleClock_->PassWithoutRead()) {
            return;
        }
        PumpWhatIsDue(form);
    }
    /// Where the platform cannot let the run loop spin (a browser page must get its thread back), runs the
    /// loop's passes from the platform's own callbacks and never returns; elsewhere returns at once.
    virtual void HandOverRunLoop(PassLoop& loop) = 0;
    /// Ends the program at once with status 0; nothing of the program runs after it.
    [[noreturn]] virtual void EndProgram() = 0;

protected:
    /// The pump itself, for every pass that PumpEvents does not return from at once.
    virtual void PumpWhatIsDue(FormEvents& form) = 0;
    /// For a toolkit whose pump, while `inputWaits` is down, does nothing on a pass whose time `clock` gives
    /// without a read but count that pass on `clock`: such passes count themselves and make no call.
    /// The flag may be raised by a signal handler, hence atomic: a relaxed load costs what a plain one does.
    void SkipIdlePumps(PassClock& clock, const std::atomic<bool>& inputWaits) {
        idleClock_ = &clock;
        inputWaits_ = &inputWaits;
    }

private:
    PassClock* idleClock_ = nullptr;
    const std::atomic<bool>* inputWaits_ = nullptr;
};

}  // namespace korvelin
