// Another application's window on the test's server, beside Korvelin's, that can take the keyboard focus.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

#include "bead_finder.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {

// A plain top-level window of the test's own, the other application a user was busy in; it takes the focus
// when asked and asks the window manager to keep the place it is given, so it stays clear of the ring.
class OtherWindow {
public:
    OtherWindow(Display* display, PixelPoint at, int width, int height) : display_(display) {
        window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), at.x, at.y,
                                      static_cast<unsigned int>(width), static_cast<unsigned int>(height), 0, 0,
                                      WhitePixel(display, DefaultScreen(display)));
        XStoreName(display, window_, "another application");
        XSizeHints size{};
        size.flags = USPosition | USSize;
        size.x = at.x;
        size.y = at.y;
        size.width = width;
        size.height = height;
        XSetWMNormalHints(display, window_, &size);
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(display, window_, &hints);
        XMapWindow(display, window_);
        XSync(display, False);
    }
    ~OtherWindow() {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    Window WindowId() const { return window_; }

private:
    Display* display_;
    Window window_ = None;
};

// A place on the screen for a `width` x `height` window beside `korvelin`, with `gap` pixels between them for
// both frames: right, below, left or above it, the first that fits; nothing when none does.
inline std::optional<PixelPoint> PlaceBeside(const Rect& korvelin, int width, int height, int gap) {
    const PixelPoint sides[] = {{korvelin.x + korvelin.width + gap, korvelin.y},
                                {korvelin.x, korvelin.y + korvelin.height + gap},
                                {korvelin.x - gap - width, korvelin.y},
                                {korvelin.x, korvelin.y - gap - height}};
    for (const PixelPoint side : sides) {
        if (side.x >= 0 && side.y >= 0 && side.x + width + gap <= ScreenWidth &&
            side.y + height + gap <= ScreenHeight) {
            return side;
        }
    }
    return std::nullopt;
}

}  // namespace korvelin::e2e
