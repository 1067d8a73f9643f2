// One run of the program on a server, its window found and focused, and the pointer moves the tests make on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bead_finder.hpp"
#include "ring_at_rest.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {

class KorvelinRun {
public:
    // Starts `command` (the program and its arguments) on `server`, with `extra_environment` (NAME=value entries),
    // and waits for its window; Ready() says whether it showed.
    KorvelinRun(const std::vector<std::string>& command, const XServer& server,
                const std::vector<std::string>& extra_environment = {});
    KorvelinRun(const std::string& binary, const XServer& server)
        : KorvelinRun(std::vector<std::string>{binary}, server) {}

    bool Ready() const { return window_ != None; }
    Program& program() { return program_; }
    Window window() const { return window_; }
    Display* display() const { return server_.display(); }

    // Gives the window the keyboard focus, which SDL needs before it captures the pointer for a hold.
    void Focus();
    // The pointer to a client-area pixel; it may lie outside the window, wherever the screen reaches.
    void PointAt(PixelPoint clientPixel);
    // A carry as a hand makes it: the pointer to `press`, `button` down there (X's Button1 left, Button2 middle,
    // Button3 right), and the pointer on by `by`, the button still down. The button stays down until Release.
    void PressAndCarry(PixelPoint press, PixelPoint by, unsigned int button = Button1);
    void Release(unsigned int button = Button1);
    // Where a press grabs bead `index` standing at its rest place: the middle of its sprite, never covered by
    // another bead, since no other corner comes within 440 twips of its own.
    static PixelPoint MiddleOfRestingBead(int index);

    Image Shot() const { return Screenshot(display(), window_); }
    // The client area once every bead stands at its rest place; false when they do not within `timeout`.
    bool WaitForRest(Image& shot, Milliseconds timeout = Milliseconds(3000)) const;
    // Polls screenshots until `done` answers true for one (kept in `shot`); answers whether it did.
    bool WaitForShot(Image& shot, Milliseconds timeout, const std::function<bool(const Image&)>& done) const;
    // Polls until two screenshots a little apart are alike, so the sweep has come to rest; the last in `shot`.
    bool WaitForStill(Image& shot, Milliseconds timeout = Milliseconds(3000)) const;

    std::string Caption() const { return NetWmName(display(), window_).value_or("<no _NET_WM_NAME>"); }
    // Waits until the caption shows a rate, as the caption's own parser reads it.
    bool WaitForReadout(Milliseconds timeout) const;
    // Waits for the caption to read differently from `before`: a new rate has been shown.
    bool WaitForCaptionChange(const std::string& before, Milliseconds timeout) const;

private:
    const XServer& server_;
    Program program_;
    Window window_ = None;
};

// Whether two screenshots of one size are alike in every pixel of their common part.
bool SameInCommonPart(const Image& a, const Image& b, int* differing = nullptr);

}  // namespace korvelin::e2e
