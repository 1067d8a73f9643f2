// The moves and waits every server shares: places in pixels at 96 dpi, screenshots as each wait says.
#include "program_window.hpp"

#include <algorithm>
#include <chrono>
#include <deque>

#include "ring_at_rest.hpp"
#include "scaled_picture.hpp"

namespace korvelin::e2e {
namespace {

// The time from now to `deadline`, none once it has passed.
Milliseconds LeftUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
    return std::max(left, Milliseconds(0));
}

}  // namespace

Image ProgramWindow::BaseShot() const {
    const int scale = Scale();
    return scale == 1 ? Shot() : AtBaseScale(Shot(), scale);
}

void ProgramWindow::PointAt(PixelPoint clientPixel) {
    const Rect client = Client();
    const int scale = Scale();
    PointerTo(client.x + clientPixel.x * scale, client.y + clientPixel.y * scale);
}

void ProgramWindow::PressAndCarry(PixelPoint press, PixelPoint by, unsigned int button) {
    PointAt(press);
    Press(button);
    PointAt(Plus(press, by));
}

// Why two renewals. A pass of the program (Form1::RunPass, SdlToolkit::PumpWhatIsDue) moves the sprites, then
// pumps SDL's queue and handles every event the pump brought, then takes the caption's tick when it is due, then
// paints; it leaves the pump out only while no input may wait and the last pump is under 2 ms old. The input of
// the test was taken by the display before the call, so the first renewal counted is one the display made after
// it: on X11 the program reads its caption back in a round trip, whose answer comes after the input's events and
// brings them into Xlib's queue, and a queue not empty makes the next pass pump; elsewhere the next passes pump
// within 2 ms. The second renewal comes from a later pass (one drain takes two ticks only past 64 events, more
// than a test sends between two waits), after that pump, after the handlers ran and after the paints they asked
// for, which go to the display ahead of the caption on the program's connection.
bool ProgramWindow::WaitForCatchUp(Milliseconds timeout) { return WaitForRenewals(2, timeout); }

bool ProgramWindow::WaitForShot(Image& shot, Milliseconds timeout,
                                const std::function<bool(const Image&)>& done) const {
    return WaitUntil(
        timeout,
        [&] {
            shot = BaseShot();
            return done(shot);
        },
        Milliseconds(20));
}

bool ProgramWindow::WaitForRest(Image& shot, Milliseconds timeout) {
    // Every bead's centre shows at its place a few pixels before the ring stops, which a slow
    // machine (an emulator, a loaded core) can catch: the ring is at rest once its picture also
    // stays the same while the program runs on.
    return WaitForStillLook(
        shot, timeout, [this] { return BaseShot(); }, AllBeadsAtRest);
}

bool ProgramWindow::WaitForStill(Image& shot, Milliseconds timeout) {
    return WaitForStillLook(
        shot, timeout, [this] { return Shot(); }, [](const Image&) { return true; });
}

bool ProgramWindow::WaitForStillLook(Image& shot, Milliseconds timeout, const std::function<Image()>& look,
                                     const std::function<bool(const Image&)>& done) {
    // Two renewals between two looks: the program has caught up with the first look and painted since, so a
    // program that was merely starved of the processor does not pass for a still one. A look after every renewal,
    // each held against the one two renewals before it, so a ring still moving costs a second a look.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::deque<Image> looks{look()};
    shot = looks.back();
    while (WaitForRenewals(1, LeftUntil(deadline))) {
        looks.push_back(look());
        shot = looks.back();
        if (looks.size() < 3) {
            continue;
        }
        const Image& before = looks.front();
        if (before.width == shot.width && before.height == shot.height && before.rgb == shot.rgb && done(shot)) {
            return true;
        }
        looks.pop_front();
    }
    return false;
}

}  // namespace korvelin::e2e
