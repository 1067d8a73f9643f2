// Reads the window's title back from the X server, one round trip once a second.
#include "x11/x11_title.hpp"

#include <X11/Xatom.h>

namespace korvelin {

bool TitleIs(Display* display, Window window, const std::string& text) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Room for the longest caption the program makes, and more.
    constexpr long MostLongs = 64;
    const int status = XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, MostLongs,
                                          False, XInternAtom(display, "UTF8_STRING", False), &type, &format, &count,
                                          &after, &data);
    const bool shows = status == Success && data != nullptr && format == 8 &&
                       std::string(reinterpret_cast<const char*>(data), count) == text;
    if (data != nullptr) {
        XFree(data);
    }
    return shows;
}

}  // namespace korvelin
