// The X window under a wine window, looked for in the property wine keeps it in.
#include "windows/wine_window_watch.hpp"

namespace korvelin {

bool WineWindowWatch::XWindowGone() {
    const bool hasXWindow = GetPropW(window_, L"__wine_x11_whole_window") != nullptr;
    hadXWindow_ = hadXWindow_ || hasXWindow;
    return hadXWindow_ && !hasXWindow;
}

}  // namespace korvelin
