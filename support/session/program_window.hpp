// The program's window as a test drives it, whatever the server: the carry a hand makes, and screenshot waits.
#pragma once

#include <functional>

#include "bead_finder.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {

// Places in the client area are pixels at 96 dpi, whatever the server's scale; a screenshot is the server's own
// pixels. A server tells where the client area lies, shows it, and moves and presses its pointer; the rest is
// the same on every server.
class ProgramWindow {
public:
    virtual ~ProgramWindow() = default;

    // Screen pixels per pixel at 96 dpi that the server asks of the window.
    virtual int Scale() const = 0;
    virtual Rect Client() const = 0;  // the client area on the screen
    virtual Image Shot() const = 0;   // the client area as it shows, in screen pixels

    virtual void PointerTo(int screenX, int screenY) = 0;
    virtual void Press(unsigned int button) = 0;  // 1 left, 2 middle, 3 right
    virtual void Release(unsigned int button) = 0;

    // The client area at 96 dpi.
    Image BaseShot() const;
    // The pointer to a client-area pixel; it may lie outside the window, wherever the screen reaches.
    void PointAt(PixelPoint clientPixel);
    // A carry as a hand makes it: the pointer to `press`, `button` down there, and the pointer on by `by`, the
    // button still down. The button stays down until Release.
    void PressAndCarry(PixelPoint press, PixelPoint by, unsigned int button = 1);

    // Waits until the program has renewed its caption `count` times, counted from the call on; false when it has
    // not within `timeout`. Each server sees the renewals its own way.
    virtual bool WaitForRenewals(int count, Milliseconds timeout) = 0;
    // Waits until the program has taken every input sent to it before the call, and has painted since: the wait
    // that stands wherever a test must know that the program has seen what it was sent. False when it has not
    // within `timeout`, a deadline: two renewals of the caption, which a running program makes within two seconds.
    bool WaitForCatchUp(Milliseconds timeout = CatchUpWithin);
    static constexpr Milliseconds CatchUpWithin{10000};

    // Polls screenshots at 96 dpi until `done` answers true for one (kept in `shot`); answers whether it did.
    bool WaitForShot(Image& shot, Milliseconds timeout, const std::function<bool(const Image&)>& done) const;
    // The client area at 96 dpi once every bead stands at its rest place and the picture is still; false when they
    // do not within `timeout`.
    bool WaitForRest(Image& shot, Milliseconds timeout = StillWithin);
    // The client area in screen pixels once the picture is still: the sweep has come to rest, wherever the beads
    // stand; false when it does not within `timeout`.
    bool WaitForStill(Image& shot, Milliseconds timeout = StillWithin);
    // Still: the program has caught up (WaitForCatchUp) between two looks, and they are alike; so a program that
    // renews no caption is never still. A ring that settles takes a few seconds of renewals; the rest is a deadline.
    static constexpr Milliseconds StillWithin{15000};

private:
    // Takes a look after each renewal of the caption until one is alike with the look two renewals before it and
    // `done` answers true for it (kept in `shot`); answers whether that came within `timeout`.
    bool WaitForStillLook(Image& shot, Milliseconds timeout, const std::function<Image()>& look,
                          const std::function<bool(const Image&)>& done);
};

}  // namespace korvelin::e2e
