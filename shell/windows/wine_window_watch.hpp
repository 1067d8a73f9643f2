// Under wine, whether another X client destroyed the X window that shows the program's window.
#pragma once

#include <windows.h>

namespace korvelin {

/// Wine keeps the X window that shows a window in the window's property "__wine_x11_whole_window", and takes the
/// property away when another X client destroys that X window. Windows hears nothing of it: no message comes, and
/// the window lives on, shown nowhere, for good. The property is all there is to watch.
class WineWindowWatch {
public:
    explicit WineWindowWatch(HWND window) : window_(window) {}

    /// True once the window had an X window, and has it no more. Each look asks wine's server.
    [[nodiscard]] bool XWindowGone();

private:
    HWND window_;
    // Wine makes the X window as the window is made or first shown: until then its absence means nothing.
    bool hadXWindow_ = false;
};

}  // namespace korvelin
