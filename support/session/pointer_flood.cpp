// The pointer flood's thread, and the pointers it drives: XTest on a connection of its own, or a window's server.
#include "pointer_flood.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <utility>

#include "program_window.hpp"

namespace korvelin::e2e {
namespace {

// Drives a pointer from a background thread at a rate held by the clock. PointerFlood's thread
// opens its pointer through the given function, presses, then loops: send what is due, flush,
// sleep. Stop sets an atomic flag and joins, and the thread makes its closing move and release
// before it ends. The two FloodPointer kinds differ in ownership: one closes the X connection it
// was given, the other borrows a ProgramWindow that must outlive it.
class XTestFloodPointer final : public FloodPointer {
public:
    explicit XTestFloodPointer(Display* display) : display_(display) {}
    ~XTestFloodPointer() override { XCloseDisplay(display_); }
    XTestFloodPointer(const XTestFloodPointer&) = delete;
    XTestFloodPointer& operator=(const XTestFloodPointer&) = delete;

    void MoveTo(PixelPoint onScreen) override {
        XTestFakeMotionEvent(display_, -1, onScreen.x, onScreen.y, CurrentTime);
    }
    void Press(unsigned int button) override { XTestFakeButtonEvent(display_, button, True, CurrentTime); }
    void Release(unsigned int button) override { XTestFakeButtonEvent(display_, button, False, CurrentTime); }
    void Flush() override { XSync(display_, False); }

private:
    Display* display_;
};

class WindowFloodPointer final : public FloodPointer {
public:
    explicit WindowFloodPointer(ProgramWindow& window) : window_(window) {}

    void MoveTo(PixelPoint onScreen) override { window_.PointerTo(onScreen.x, onScreen.y); }
    void Press(unsigned int button) override { window_.Press(button); }
    void Release(unsigned int button) override { window_.Release(button); }
    // The window's server takes each event as it is made.
    void Flush() override {}

private:
    ProgramWindow& window_;
};

}  // namespace

std::unique_ptr<FloodPointer> XTestPointer(const std::string& displayName) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        return nullptr;
    }
    return std::make_unique<XTestFloodPointer>(display);
}

std::unique_ptr<FloodPointer> PointerOf(ProgramWindow& window) { return std::make_unique<WindowFloodPointer>(window); }

// The thread starts inside the initialiser list, which works because thread_ is declared last:
// stop_ and moves_ are already set when Run reads them.
PointerFlood::PointerFlood(std::function<std::unique_ptr<FloodPointer>()> open, FloodPlan plan)
    : thread_([this, open = std::move(open), plan = std::move(plan)] { Run(open, plan); }) {}

void PointerFlood::Stop() {
    stop_ = true;
    // A second call finds the thread already joined and does nothing, so the destructor may follow
    // an explicit Stop.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void PointerFlood::Run(const std::function<std::unique_ptr<FloodPointer>()>& open, const FloodPlan& plan) {
    const std::unique_ptr<FloodPointer> pointer = open();
    // Without a pointer the thread ends at once and Moves() stays 0.
    if (pointer == nullptr) {
        return;
    }
    using Clock = std::chrono::steady_clock;
    using FloatMs = std::chrono::duration<double, std::milli>;
    const bool clicks = plan.kind == FloodPlan::Kind::Clicks;
    pointer->MoveTo(plan.press);
    if (!clicks) {
        pointer->Press(plan.button);
    }
    pointer->Flush();
    const Clock::time_point begun = Clock::now();
    while (!stop_) {
        // Counted from the start rather than the last wake, so a late wake is made up for in the
        // next burst. At 8 moves per millisecond, 2.5 ms in, 20 are due: 0 to 19 go out, and the
        // sleep lasts until 21 / 8 = 2.625 ms.
        const auto due = static_cast<long>(FloatMs(Clock::now() - begun).count() * plan.movesPerMillisecond);
        long sent = moves_;
        for (; sent < due; ++sent) {
            if (clicks) {
                pointer->Press(plan.button);
                pointer->Release(plan.button);
            } else {
                pointer->MoveTo(plan.path(sent));
            }
        }
        moves_ = sent;
        pointer->Flush();
        const FloatMs next(static_cast<double>(sent + 1) / plan.movesPerMillisecond);
        std::this_thread::sleep_until(begun + std::chrono::duration_cast<Clock::duration>(next));
    }
    // Moved before the release, so a held button comes up at `last`.
    if (plan.last) {
        pointer->MoveTo(*plan.last);
    }
    if (plan.release && !clicks) {
        pointer->Release(plan.button);
    }
    pointer->Flush();
}

std::function<PixelPoint(long)> CirclePath(PixelPoint start, int radius) {
    return [start, radius](long n) {
        // Move 0 is `start` itself. With radius 40, move 50 is 40 left and 40 down from it, and
        // move 100 is 80 left, level with it.
        const double angle = static_cast<double>(n) * 2 * std::numbers::pi / 200;
        return PixelPoint{start.x + static_cast<int>(std::lround(radius * (std::cos(angle) - 1))),
                          start.y + static_cast<int>(std::lround(radius * std::sin(angle)))};
    };
}

}  // namespace korvelin::e2e
