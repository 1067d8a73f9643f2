// One run of the program on an X server, its window found and focused, and what the tests ask of it.
#pragma once

#include <string>
#include <vector>

#include "bead_finder.hpp"
#include "program_window.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {

class KorvelinRun final : public ProgramWindow {
public:
    // Starts `command` (the program and its arguments) on `server`, with `extraEnvironment` (NAME=value entries),
    // and waits for its window; Ready() says whether it showed. `scale` is the scale the server or the environment
    // asks of the program, screen pixels per pixel at 96 dpi.
    KorvelinRun(const std::vector<std::string>& command, const XServer& server,
                const std::vector<std::string>& extraEnvironment = {}, int scale = 1);
    KorvelinRun(const std::string& binary, const XServer& server)
        : KorvelinRun(std::vector<std::string>{binary}, server) {}

    bool Ready() const { return window_ != None; }
    Program& Process() { return program_; }
    Window WindowId() const { return window_; }
    // The test's own connection to the server, through which it looks and sends input.
    Display* Connection() const { return server_.Connection(); }

    // Gives the window the keyboard focus, which SDL needs before it captures the pointer for a hold, and waits
    // until the program has taken it (WaitForCatchUp); false when the program did not catch up. The server's
    // focus is waited for a while, not insisted on: wine may hand it on to a window of its own.
    [[nodiscard]] bool Focus();
    // The same, up to the server's move of the focus: for a caller whose next wait is a catch-up anyway.
    void GiveFocus();
    // Where a press grabs bead `index` standing at its rest place: the middle of its sprite, never covered by
    // another bead, since no other corner comes within 440 twips of its own.
    static PixelPoint MiddleOfRestingBead(int index);

    int Scale() const override { return scale_; }
    Rect Client() const override { return ClientGeometry(Connection(), window_); }
    Image Shot() const override { return Screenshot(Connection(), window_); }
    // X's Button1 left, Button2 middle, Button3 right.
    void PointerTo(int screenX, int screenY) override { MovePointer(Connection(), screenX, screenY); }
    void Press(unsigned int button) override { PressButton(Connection(), button); }
    void Release(unsigned int button) override { ReleaseButton(Connection(), button); }
    // Seen as the server makes them, on a connection of the wait's own: opened for the wait alone, so that none is
    // left to break, and end the test process in Xlib, when a test shuts the server down under the program.
    bool WaitForRenewals(int count, Milliseconds timeout) override;

    std::string Caption() const { return NetWmName(Connection(), window_).value_or("<no _NET_WM_NAME>"); }
    // Waits until the caption shows a rate, as the caption's own parser reads it.
    bool WaitForReadout(Milliseconds timeout) const;
    // Waits for the caption to read differently from `before`: a new rate has been shown.
    bool WaitForCaptionChange(const std::string& before, Milliseconds timeout) const;

private:
    const XServer& server_;
    int scale_;
    Program program_;
    Window window_ = None;
};

// Whether two screenshots of one size are alike in every pixel of their common part.
bool SameInCommonPart(const Image& a, const Image& b, int* differing = nullptr);

}  // namespace korvelin::e2e
