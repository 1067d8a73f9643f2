// Reads the window's title back from the X server, one round trip once a second.
#include "title_bar.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(KORVELIN_HAVE_XLIB) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#define KORVELIN_X11_TITLE 1
#endif

namespace korvelin {

bool TitleBarShows(SDL_Window* window, const std::string& text) {
#if KORVELIN_X11_TITLE
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* display = info.info.x11.display;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Room for the longest caption the program makes, and more.
    constexpr long MostLongs = 64;
    const int status = XGetWindowProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_NAME", False),
                                          0, MostLongs, False, XInternAtom(display, "UTF8_STRING", False), &type,
                                          &format, &count, &after, &data);
    const bool shows = status == Success && data != nullptr && format == 8 &&
                       std::string(reinterpret_cast<const char*>(data), count) == text;
    if (data != nullptr) {
        XFree(data);
    }
    return shows;
#else
    static_cast<void>(window);
    static_cast<void>(text);
    return true;
#endif
}

}  // namespace korvelin
