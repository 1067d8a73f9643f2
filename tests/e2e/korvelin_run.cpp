// A run of the program with its window focused, pointer moves in client pixels, and screenshot waits.
#include "korvelin_run.hpp"

#include <algorithm>
#include <thread>

#include "caption.hpp"

namespace korvelin::e2e {

KorvelinRun::KorvelinRun(const std::vector<std::string>& command, const XServer& server,
                         const std::vector<std::string>& extra_environment)
    : server_(server), program_(command, &server, extra_environment) {
    window_ = program_.WaitForWindow(Milliseconds(10000));
}

void KorvelinRun::Focus() {
    FocusWindow(display(), window_);
    WaitUntil(Milliseconds(3000), [this] { return FocusedWindow(display()) == window_; });
    // The server has moved the focus; SDL learns of it from the FocusIn event at its next pump, and nothing
    // outside the process shows when it has. Its pump runs every few milliseconds, so this is plenty even on a
    // busy machine.
    std::this_thread::sleep_for(Milliseconds(300));
}

void KorvelinRun::PointAt(PixelPoint clientPixel) {
    const Rect client = ClientGeometry(display(), window_);
    MovePointer(display(), client.x + clientPixel.x, client.y + clientPixel.y);
}

void KorvelinRun::PressAndCarry(PixelPoint press, PixelPoint by, unsigned int button) {
    PointAt(press);
    PressButton(display(), button);
    PointAt(Plus(press, by));
}

void KorvelinRun::Release(unsigned int button) { ReleaseButton(display(), button); }

PixelPoint KorvelinRun::MiddleOfRestingBead(int index) {
    const PixelPoint box = RestBox(index);
    return PixelPoint{box.x + BeadPixels / 2, box.y + BeadPixels / 2};
}

bool KorvelinRun::WaitForShot(Image& shot, Milliseconds timeout,
                              const std::function<bool(const Image&)>& done) const {
    return WaitUntil(
        timeout,
        [&] {
            shot = Shot();
            return done(shot);
        },
        Milliseconds(20));
}

bool KorvelinRun::WaitForRest(Image& shot, Milliseconds timeout) const {
    return WaitForShot(shot, timeout, AllBeadsAtRest);
}

bool KorvelinRun::WaitForStill(Image& shot, Milliseconds timeout) const {
    Image before = Shot();
    return WaitUntil(
        timeout,
        [&] {
            std::this_thread::sleep_for(Milliseconds(100));
            shot = Shot();
            const bool still =
                before.width == shot.width && before.height == shot.height && SameInCommonPart(before, shot);
            before = shot;
            return still;
        },
        Milliseconds(0));
}

bool KorvelinRun::WaitForReadout(Milliseconds timeout) const {
    return WaitUntil(timeout, [this] { return ReadoutCount(Caption()).has_value(); });
}

bool KorvelinRun::WaitForCaptionChange(const std::string& before, Milliseconds timeout) const {
    return WaitUntil(timeout, [&] { return Caption() != before; }, Milliseconds(2));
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
