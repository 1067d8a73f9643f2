// Measures the run loop as a user meets it: a real window on a private Xvfb, XTest pointer input.
#include "loop_measures.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "caption.hpp"
#include "form1.hpp"
#include "form1_description.hpp"
#include "form_stand_ins.hpp"
#include "layout.hpp"
#include "rest_ring.hpp"
#include "sdl_toolkit.hpp"
// Xlib's headers last: they define ShiftMask and friends as macros, which the window's own names would meet.
#include "bead_finder.hpp"
#include "pointer_flood.hpp"
#include "ring_at_rest.hpp"
#include "x_session.hpp"

namespace korvelin::bench {
namespace {

using Clock = std::chrono::steady_clock;

// With no window manager a centred window's client area starts here.
const int ClientX = (e2e::ScreenWidth - e2e::ClientWidth) / 2;
const int ClientY = (e2e::ScreenHeight - e2e::ClientHeight) / 2;

// Where bead k's centre is on the root window.
e2e::PixelPoint BeadCentreOnRoot(const SpriteStore& Image1, std::int32_t k, e2e::PixelPoint client) {
    const e2e::PixelPoint box = e2e::BoxOfTwips(Image1(k).Left(), Image1(k).Top());
    return {client.x + box.x + e2e::BeadPixels / 2, client.y + box.y + e2e::BeadPixels / 2};
}

// Holds a bead with the left button and carries it round a circle, a move a millisecond, from an X connection of
// the flood's own.
e2e::FloodPlan CircleFrom(e2e::PixelPoint bead) { return {1, bead, e2e::CirclePath(bead, 60), 1, std::nullopt, true}; }

// Notes when the pointer handlers run, for the latency figure.
class SpyForm final : public testing::RelayForm {
public:
    SpyForm(FormEvents& form, std::optional<Clock::time_point>& lastMove) : RelayForm(form), lastMove_(lastMove) {}
    void Image1_MouseMove(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) override {
        lastMove_ = Clock::now();
        RelayForm::Image1_MouseMove(Index, Button, Shift, X, Y);
    }

private:
    std::optional<Clock::time_point>& lastMove_;
};

// The SDL toolkit with every pump's handlers seen by a SpyForm.
class SpyToolkit final : public Toolkit {
public:
    explicit SpyToolkit(SdlToolkit& inner) : inner_(inner) {}
    void Show() override { inner_.Show(); }
    void SetCaption(const std::string& text) override { inner_.SetCaption(text); }
    void PumpWhatIsDue(FormEvents& form) override {
        SpyForm spy(form, lastMove);
        inner_.PumpEvents(spy);
    }
    void HandOverRunLoop(PassLoop& loop) override { inner_.HandOverRunLoop(loop); }
    [[noreturn]] void EndProgram() override { inner_.EndProgram(); }

    std::optional<Clock::time_point> lastMove;

private:
    SdlToolkit& inner_;
};

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

// Time from a pointer move reaching the X server (XSync returned) to its handler, in us.
std::vector<double> MeasureLatency(e2e::XServer& server, Form1& form, SpyToolkit& spy, e2e::PixelPoint over) {
    std::vector<double> latencies;
    for (int sample = 0; sample < 300; ++sample) {
        spy.lastMove.reset();
        e2e::MovePointer(server.Connection(), over.x + (sample % 2 == 0 ? 3 : -3), over.y);
        const Clock::time_point sent = Clock::now();
        while (!spy.lastMove && Clock::now() - sent < std::chrono::seconds(1)) {
            form.RunPass();
        }
        if (!spy.lastMove) {
            throw std::runtime_error("a pointer move never reached its handler");
        }
        latencies.push_back(std::chrono::duration<double, std::micro>(*spy.lastMove - sent).count());
    }
    return latencies;
}

}  // namespace

void OpenWindowsOn(const e2e::XServer& server) {
    setenv("DISPLAY", server.DisplayName().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
}

LoopRun RunLoopFor(Form1& form, double seconds) {
    const Clock::time_point start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    long passes = 0;
    while (Clock::now() < end) {
        for (int i = 0; i < 1024; ++i) {
            form.RunPass();
        }
        passes += 1024;
    }
    return {passes, std::chrono::duration<double>(Clock::now() - start).count()};
}

LoopFigures MeasureLoop(double secondsEach) {
    e2e::XServer server;
    OpenWindowsOn(server);
    const e2e::PixelPoint client{ClientX, ClientY};
    LoopFigures figures;
    {
        // The passes are timed through the program's own toolkit: a spy between the window and it would put a call
        // of its own into every pass.
        SpriteStore Image1 = CreateBeadSprites();
        SdlToolkit sdl(Form1Description(), Image1);
        Form1 form(sdl, Image1);
        form.StartUp();
        // The window maps and the ring comes to rest.
        RunLoopFor(form, 1.0);

        figures.watchingInput = sdl.WatchingInput();
        std::uint64_t presents = sdl.Presents();
        const LoopRun rest = RunLoopFor(form, secondsEach);
        figures.passNsAtRest = rest.seconds * 1e9 / static_cast<double>(rest.passes);
        figures.presentsPerSecondAtRest = static_cast<double>(sdl.Presents() - presents) / rest.seconds;

        presents = sdl.Presents();
        LoopRun dragging{};
        {
            e2e::PointerFlood drag([&] { return e2e::XTestPointer(server.DisplayName()); },
                                   CircleFrom(BeadCentreOnRoot(Image1, 3, client)));
            dragging = RunLoopFor(form, secondsEach);
        }
        figures.passNsDragging = dragging.seconds * 1e9 / static_cast<double>(dragging.passes);
        figures.presentsPerSecondDragging = static_cast<double>(sdl.Presents() - presents) / dragging.seconds;
    }
    // The latency, in a window of its own whose handlers a spy watches.
    SpriteStore Image1 = CreateBeadSprites();
    SdlToolkit sdl(Form1Description(), Image1);
    SpyToolkit spy(sdl);
    Form1 form(spy, Image1);
    form.StartUp();
    RunLoopFor(form, 1.0);
    const std::vector<double> latencies = MeasureLatency(server, form, spy, BeadCentreOnRoot(Image1, 9, client));
    figures.latencyMedianUs = Percentile(latencies, 0.5);
    figures.latencyP99Us = Percentile(latencies, 0.99);
    figures.latencyMaxUs = Percentile(latencies, 1.0);
    return figures;
}

namespace {

// The count of the next readout after the caption shows `last`; nothing if none comes.
std::optional<std::pair<std::string, double>> NextReadout(Display* display, Window window, const std::string& last) {
    std::optional<std::string> caption;
    const bool changed = e2e::WaitUntil(std::chrono::milliseconds(3000), [&] {
        caption = e2e::NetWmName(display, window);
        return caption && *caption != last && ReadoutCount(*caption).has_value();
    });
    if (!changed) {
        return std::nullopt;
    }
    return std::make_pair(*caption, static_cast<double>(*ReadoutCount(*caption)));
}

}  // namespace

// The mean of `readouts` readouts, the first one after now left out as it may be partial.
double MeanReadout(Display* display, Window window, int readouts) {
    std::string last = e2e::NetWmName(display, window).value_or("");
    double sum = 0;
    for (int n = 0; n <= readouts; ++n) {
        const auto next = NextReadout(display, window, last);
        if (!next) {
            throw std::runtime_error("the caption stopped updating");
        }
        last = next->first;
        if (n > 0) {
            sum += next->second;
        }
    }
    return sum / readouts;
}

CaptionFigures MeasureCaption(const std::vector<std::string>& command, int readouts) {
    e2e::XServer server;
    e2e::Program program(command, &server);
    const Window window = program.WaitForWindow();
    if (window == None) {
        throw std::runtime_error("the program's window did not show");
    }
    CaptionFigures figures;
    figures.fpsAtRest = MeanReadout(server.Connection(), window, readouts);
    e2e::FocusWindow(server.Connection(), window);
    const e2e::Rect client = e2e::ClientGeometry(server.Connection(), window);
    // Bead 3 at rest, as the sweep leaves it.
    const e2e::PixelPoint bead3 = BeadCentreOnRoot(testing::RestRing(), 3, {client.x, client.y});
    {
        e2e::PointerFlood drag([&] { return e2e::XTestPointer(server.DisplayName()); }, CircleFrom(bead3));
        figures.fpsDragging = MeanReadout(server.Connection(), window, readouts);
    }
    e2e::ClosePolitely(server.Connection(), window);
    program.WaitForExit(std::chrono::milliseconds(2000));
    return figures;
}

}  // namespace korvelin::bench
