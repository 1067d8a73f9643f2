// The program on a display server, as the cases shared by X11 and Wayland see it, in the server's screen pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "program_window.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {

// One display server of its own with the program on it: beside what every program window offers, its start, its
// caption, and a close. X11 is a private Xvfb (with Xft.dpi in RESOURCE_MANAGER when scaled, or GDK_SCALE for
// the program); Wayland is a headless sway (with the output scaled); wine's is a private Xvfb too, the Windows
// program told its dpi through KORVELIN_WINE_DPI, which wine_run.sh makes wine's LogPixels.
class Desktop : public ProgramWindow {
public:
    // Starts the program (its command's words) and waits for its window, which then has the keyboard focus; false
    // when none showed.
    virtual bool Start(const std::vector<std::string>& command) = 0;
    virtual Program& Process() = 0;

    virtual std::string Caption() const = 0;  // the window's title, or a note that it has none
    // Asks the window to close the way its close button does.
    virtual void Close() = 0;
};

std::unique_ptr<Desktop> MakeX11Desktop(int scale);
std::unique_ptr<Desktop> MakeX11GdkScaleDesktop(int scale);
std::unique_ptr<Desktop> MakeWaylandDesktop(int scale);
// The same, but the seat has no pointer when the program starts: the virtual pointer comes with the first move.
std::unique_ptr<Desktop> MakeWaylandLatePointerDesktop(int scale);
std::unique_ptr<Desktop> MakeWineDesktop(int scale);

}  // namespace korvelin::e2e
