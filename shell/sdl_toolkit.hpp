// The toolkit on SDL2: one window built from its description, its sprites, timer and pump.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "backend.hpp"
#include "interval_timer.hpp"
#include "pass_clock.hpp"
#include "missed_release.hpp"
#include "pointer_router.hpp"
#include "sprite_painter.hpp"
#include "sprites.hpp"
#include "toolkit.hpp"
#include "present_cost.hpp"
#include "window_description.hpp"

struct SDL_Window;
union SDL_Event;

namespace korvelin {

class SdlToolkit final : public Toolkit {
public:
    /// Opens the display and builds the window, hidden, with its timer already running.
    /// Raises RuntimeError when no real display can be opened.
    SdlToolkit(const WindowDescription& description, SpriteStore& sprites);
    ~SdlToolkit() override;
    SdlToolkit(const SdlToolkit&) = delete;
    SdlToolkit& operator=(const SdlToolkit&) = delete;

    void Show() override;
    void SetCaption(const std::string& text) override;
    void HandOverRunLoop(PassLoop& loop) override;
    [[noreturn]] void EndProgram() override;

    /// Frames put on the screen so far.
    [[nodiscard]] std::uint64_t Presents() const { return painter_->Presents(); }
    /// Whether passes with nothing pending skip SDL's event pump.
    [[nodiscard]] bool WatchingInput() const { return inputWatch_.looks; }

protected:
    /// Takes the time from the pass clock; drains SDL's queue where input may wait or SDL's own pump is due; and,
    /// where the clock was read, asks after missed releases, ticks and repaints as they fall due.
    void PumpWhatIsDue(FormEvents& form) override;

private:
    void Close();
    void DrainEvents(FormEvents& form, std::uint64_t nowMs);
    /// Before SDL's pump, with its queue empty: the moves the display's queue holds, all but the last of a run,
    /// handled as SDL would hand them on, without the cost of each in SDL's pump and queue.
    void TakeLeadingMoves(FormEvents& form, std::uint64_t nowMs);
    void HandleEvent(const SDL_Event& event, FormEvents& form, std::uint64_t nowMs);
    /// Raises Timer1 when its tick is due at `nowMs`.
    void TickIfDue(FormEvents& form, std::uint64_t nowMs);
    /// Paints and presents when the painter asks, unless the tick would fall due meanwhile.
    void Paint(std::uint64_t nowMs);
    /// After the window went to another screen: the size and the picture that screen's scale asks for.
    void Rescale();

    SpriteStore& sprites_;
    /// What the display system the window opened on does its own way.
    std::unique_ptr<Backend> backend_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SpritePainter> painter_;
    /// How the backend looks for waiting input, as it said once the window was attached.
    InputWatch inputWatch_;
    /// When SDL's pump runs next even with nothing seen pending, for SDL's own work
    /// (signals, focus, its internal events), ms.
    std::uint64_t nextFullPumpMs_ = 0;
    PointerRouter pointer_;
    /// Whether the window opens centred on its screen, frame and all.
    bool centred_;
    /// The client area, twips, as the window's description gives it.
    std::int32_t clientWidth_;
    std::int32_t clientHeight_;
    std::unique_ptr<MissedReleases> missed_;
    /// The modifier keys held, as of the last event drained.
    std::uint16_t keyModifiers_ = 0;
    /// Screen pixels per pixel at 96 dpi for the window: the desktop's scale, or less where the window would
    /// not fit the screen.
    double scale_ = 1.0;
    IntervalTimer timer1_;
    /// What a present takes, from the time around each present alone (not the drain or the caption's look before
    /// it, which a stalled server holds up as well), ms; at most half the timer's interval.
    PresentCost presentCost_;
    /// The time of each pass, read from the backend's clock only every so many passes.
    PassClock clock_;
};

}  // namespace korvelin
