// Caption readouts through sway's tree, while the ring rests and while a thread of ours carries a bead about.
#include "wayland_measures.hpp"

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <thread>

#include "bead_finder.hpp"
#include "caption.hpp"
#include "desktop.hpp"
#include "rest_ring.hpp"

namespace korvelin::bench {
namespace {

// The mean of `readouts` readouts, the first one after now left out as it may be partial.
double MeanReadout(const e2e::Desktop& desktop, int readouts) {
    std::string last = desktop.Caption();
    double sum = 0;
    for (int n = 0; n <= readouts; ++n) {
        std::string caption;
        const bool changed = e2e::WaitUntil(std::chrono::milliseconds(3000), [&] {
            caption = desktop.Caption();
            return caption != last && ReadoutCount(caption).has_value();
        });
        if (!changed) {
            throw std::runtime_error("the caption stopped updating under sway");
        }
        last = caption;
        if (n > 0) {
            sum += static_cast<double>(*ReadoutCount(caption));
        }
    }
    return sum / readouts;
}

// Holds a bead with the left button and carries it round a circle, one move a millisecond, on a thread of its
// own. Only this thread touches the pointer meanwhile; the caption is read through sway's tree.
class CircleDrag {
public:
    CircleDrag(e2e::Desktop& desktop, e2e::PixelPoint pressAt, int radius)
        : thread_([this, &desktop, pressAt, radius] { Run(desktop, pressAt, radius); }) {}
    ~CircleDrag() {
        stop_ = true;
        thread_.join();
    }
    CircleDrag(const CircleDrag&) = delete;
    CircleDrag& operator=(const CircleDrag&) = delete;

private:
    void Run(e2e::Desktop& desktop, e2e::PixelPoint pressAt, int radius) {
        desktop.PointerTo(pressAt.x, pressAt.y);
        desktop.Press(1);
        for (double angle = 0; !stop_; angle += 2 * std::numbers::pi / 200) {
            desktop.PointerTo(pressAt.x + static_cast<int>(std::lround(radius * (std::cos(angle) - 1))),
                              pressAt.y + static_cast<int>(std::lround(radius * std::sin(angle))));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        desktop.Release(1);
    }

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

CaptionFigures MeasureWaylandCaption(const std::string& binary, int readouts) {
    const std::unique_ptr<e2e::Desktop> desktop = e2e::MakeWaylandDesktop(1);
    if (!desktop->Start(binary)) {
        throw std::runtime_error("the program's window did not show under sway");
    }
    CaptionFigures figures;
    figures.fpsAtRest = MeanReadout(*desktop, readouts);
    const e2e::Rect client = desktop->Client();
    // Bead 3 at rest, as the sweep leaves it.
    const e2e::PixelPoint box = e2e::BoxOfTwips(testing::RestRing()(3).Left(), testing::RestRing()(3).Top());
    const e2e::PixelPoint bead3{client.x + box.x + e2e::BeadPixels / 2, client.y + box.y + e2e::BeadPixels / 2};
    {
        CircleDrag drag(*desktop, bead3, 60);
        figures.fpsDragging = MeanReadout(*desktop, readouts);
    }
    desktop->Close();
    desktop->program().WaitForExit(std::chrono::milliseconds(2000));
    return figures;
}

}  // namespace korvelin::bench
