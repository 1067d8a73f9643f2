// A run of the program on an X server: its window found and focused, XTest input, and the caption's waits.
#include "korvelin_run.hpp"

#include <algorithm>
#include <chrono>

#include "caption.hpp"
#include "caption_watch.hpp"

namespace korvelin::e2e {

KorvelinRun::KorvelinRun(const std::vector<std::string>& command, const XServer& server,
                         const std::vector<std::string>& extraEnvironment, int scale)
    : server_(server), scale_(scale), program_(command, &server, extraEnvironment) {
    window_ = program_.WaitForWindow();
}

void KorvelinRun::GiveFocus() {
    FocusWindow(Connection(), window_);
    WaitUntil(Milliseconds(3000), [this] { return FocusedWindow(Connection()) == window_; });
}

bool KorvelinRun::Focus() {
    // The server has moved the focus; SDL learns of it from the FocusIn event at a pump, which shows nowhere
    // outside the process but in the passes that come after it.
    GiveFocus();
    return WaitForCatchUp();
}

bool KorvelinRun::WaitForRenewals(int count, Milliseconds timeout) {
    if (window_ == None) {
        return false;
    }
    CaptionWatch captions(server_.DisplayName(), window_);
    return captions.WaitForFreshChanges(static_cast<std::size_t>(count), std::chrono::steady_clock::now() + timeout);
}

PixelPoint KorvelinRun::MiddleOfRestingBead(int index) {
    const PixelPoint box = RestBox(index);
    return PixelPoint{box.x + BeadPixels / 2, box.y + BeadPixels / 2};
}

bool KorvelinRun::WaitForReadout(Milliseconds timeout) const {
    return WaitUntil(timeout, [this] { return ReadoutCount(Caption()).has_value(); });
}

bool KorvelinRun::WaitForCaptionChange(const std::string& before, Milliseconds timeout) const {
    return WaitUntil(
        timeout, [&] { return Caption() != before; }, Milliseconds(2));
}

bool SameInCommonPart(const Image& a, const Image& b, int* differing) {
    int count = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y) {
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const Rgb p = a.At(x, y);
            const Rgb q = b.At(x, y);
            count += (p.r != q.r || p.g != q.g || p.b != q.b) ? 1 : 0;
        }
    }
    if (differing != nullptr) {
        *differing = count;
    }
    return count == 0;
}

}  // namespace korvelin::e2e
