// The moves and waits every server shares: places in pixels at 96 dpi, screenshots as each wait says.
#include "program_window.hpp"

#include <optional>

#include "ring_at_rest.hpp"
#include "scaled_picture.hpp"

namespace korvelin::e2e {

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

bool ProgramWindow::WaitForRest(Image& shot, Milliseconds timeout) const {
    // Every bead's centre shows at its place a few pixels before the ring stops, which a slow
    // machine (an emulator, a loaded core) can catch: the ring is at rest once its picture also
    // stays the same from one look to the next.
    return WaitForStillLook(
        shot, timeout, [this] { return BaseShot(); }, AllBeadsAtRest);
}

bool ProgramWindow::WaitForStill(Image& shot, Milliseconds timeout) const {
    return WaitForStillLook(
        shot, timeout, [this] { return Shot(); }, [](const Image&) { return true; });
}

bool ProgramWindow::WaitForStillLook(Image& shot, Milliseconds timeout, const std::function<Image()>& look,
                                     const std::function<bool(const Image&)>& done) const {
    std::optional<Image> before;
    return WaitUntil(
        timeout,
        [&] {
            shot = look();
            const bool still = before && before->width == shot.width && before->height == shot.height &&
                               before->rgb == shot.rgb;
            before = shot;
            return still && done(shot);
        },
        StillFor);
}

}  // namespace korvelin::e2e
