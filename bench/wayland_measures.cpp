// Caption readouts through sway's tree, while the ring rests and while a thread of ours carries a bead about.
#include "wayland_measures.hpp"

#include <chrono>
#include <optional>
#include <stdexcept>

#include "bead_finder.hpp"
#include "caption.hpp"
#include "child_process.hpp"
#include "desktop.hpp"
#include "pointer_flood.hpp"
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

}  // namespace

WaylandFigures MeasureWayland(const std::string& binary, int readouts) {
    const std::unique_ptr<e2e::Desktop> desktop = e2e::MakeWaylandDesktop(1);
    if (!desktop->Start({binary})) {
        throw std::runtime_error("the program's window did not show under sway");
    }
    WaylandFigures figures;
    figures.caption.fpsAtRest = MeanReadout(*desktop, readouts);
    const pid_t pid = desktop->Process().Pid();
    figures.threads = e2e::ThreadCount(pid).value_or(0);
    figures.residentMiB = static_cast<double>(e2e::ResidentKiB(pid).value_or(0)) / 1024.0;
    const e2e::Rect client = desktop->Client();
    // Bead 3 at rest, as the sweep leaves it.
    const e2e::PixelPoint box = e2e::BoxOfTwips(testing::RestRing()(3).Left(), testing::RestRing()(3).Top());
    const e2e::PixelPoint bead3{client.x + box.x + e2e::BeadPixels / 2, client.y + box.y + e2e::BeadPixels / 2};
    {
        // Carried round a circle, a move a millisecond; only the flood touches the pointer meanwhile, the caption
        // is read through sway's tree.
        e2e::PointerFlood drag([&] { return e2e::PointerOf(*desktop); },
                               e2e::FloodPlan{1, bead3, e2e::CirclePath(bead3, 60), 1, std::nullopt, true});
        figures.caption.fpsDragging = MeanReadout(*desktop, readouts);
    }
    desktop->Close();
    desktop->Process().WaitForExit(std::chrono::milliseconds(2000));
    return figures;
}

}  // namespace korvelin::bench
