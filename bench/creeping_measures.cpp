// The creeping hold under Xvfb: found from the rest ring, put down with XTest, then measured.
#include "creeping_measures.hpp"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "creeping_hold.hpp"
#include "form1.hpp"
#include "form1_description.hpp"
#include "layout.hpp"
#include "loop_measures.hpp"
#include "rest_ring.hpp"
#include "sdl_toolkit.hpp"
#include "window_description.hpp"

// Xlib's macros last: they would clash with the program's own names.
#include "bead_finder.hpp"
#include "ring_at_rest.hpp"
#include "x_session.hpp"

namespace korvelin::bench {
namespace {

// The search takes a while: it is made once, however many rounds put the hold down.
testing::CreepingHold FoundHold() {
    static const std::optional<testing::CreepingHold> hold = testing::FindCreepingHold(testing::RestRing());
    if (!hold) {
        throw std::runtime_error("no creeping hold found round the rest ring");
    }
    return *hold;
}

// Presses the held bead at rest with the left button and carries it, in one pointer move,
// to the hold's place: the ring at rest with that bead put down there, as the search had it.
// The search's places lie whole pixels from the rest places.
void PutDown(Display* display, int clientX, int clientY, const testing::CreepingHold& hold) {
    const SpriteStore& rest = testing::RestRing();
    const e2e::PixelPoint box = e2e::BoxOfTwips(rest(hold.bead).Left(), rest(hold.bead).Top());
    const int x = clientX + box.x + e2e::BeadPixels / 2;
    const int y = clientY + box.y + e2e::BeadPixels / 2;
    e2e::MovePointer(display, x, y);
    e2e::PressButton(display, 1);
    e2e::MovePointer(display, x + static_cast<int>(hold.left - rest(hold.bead).Left()) / TwipsPerPixel,
                     y + static_cast<int>(hold.top - rest(hold.bead).Top()) / TwipsPerPixel);
}

// Passes of the loop for `seconds`; ns a pass.
double PassNs(Form1& form, double seconds) {
    const LoopRun run = RunLoopFor(form, seconds);
    return run.seconds * 1e9 / static_cast<double>(run.passes);
}

}  // namespace

CreepingPlace FoundCreepingPlace() {
    const testing::CreepingHold hold = FoundHold();
    return {hold.bead, hold.left, hold.top};
}

CreepingPassFigures MeasureCreepingPass(double seconds) {
    const testing::CreepingHold hold = FoundHold();
    e2e::XServer server;
    OpenWindowsOn(server);
    SpriteStore Image1 = CreateBeadSprites();
    SdlToolkit sdl(Form1Description(), Image1);
    Form1 form(sdl, Image1);
    form.StartUp();
    // The window maps and the ring comes to rest.
    static_cast<void>(PassNs(form, 1.0));
    // With no window manager the centred window's client area starts here.
    PutDown(server.Connection(), (e2e::ScreenWidth - e2e::ClientWidth) / 2,
            (e2e::ScreenHeight - e2e::ClientHeight) / 2, hold);
    // The hold is put down and the course settles into its period.
    static_cast<void>(PassNs(form, 0.5));
    if (form.Drag().DragIndexNo != hold.bead || !hold.KeepsItsPeriod(Image1)) {
        throw std::runtime_error("the creeping hold did not come about in the window");
    }
    CreepingPassFigures figures;
    const std::uint64_t presents = sdl.Presents();
    figures.passNs = PassNs(form, seconds);
    figures.presentsPerSecond = static_cast<double>(sdl.Presents() - presents) / seconds;
    e2e::ReleaseButton(server.Connection(), 1);
    return figures;
}

double MeasureCreepingCaption(const std::string& binary, int readouts) {
    const testing::CreepingHold hold = FoundHold();
    e2e::XServer server;
    e2e::Program program(binary, &server);
    const Window window = program.WaitForWindow();
    if (window == None) {
        throw std::runtime_error("the program's window did not show");
    }
    // Two readouts: the ring has long come to rest.
    static_cast<void>(MeanReadout(server.Connection(), window, 2));
    e2e::FocusWindow(server.Connection(), window);
    const e2e::Rect client = e2e::ClientGeometry(server.Connection(), window);
    PutDown(server.Connection(), client.x, client.y, hold);
    const double fps = MeanReadout(server.Connection(), window, readouts);
    e2e::ReleaseButton(server.Connection(), 1);
    e2e::ClosePolitely(server.Connection(), window);
    program.WaitForExit(std::chrono::milliseconds(2000));
    return fps;
}

}  // namespace korvelin::bench
