// The desktop scale from X11's resource database and GDK_SCALE, or from the monitor's DPI on Windows.
#include "screen_scale.hpp"

#include <cstdlib>
#include <string_view>

#include <SDL.h>
#include <SDL_syswm.h>

#include "desktop_scale.hpp"

namespace korvelin {

int ScreenScale(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
        return 1;
    }
    switch (info.subsystem) {
#if defined(KORVELIN_HAVE_XLIB) && defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWM_X11: {
        // Xlib read RESOURCE_MANAGER from the root window when SDL opened the display.
        const char* resources = XResourceManagerString(info.info.x11.display);
        return X11DesktopScale(std::getenv("GDK_SCALE"), resources != nullptr ? resources : std::string_view{});
    }
#endif
#if defined(SDL_VIDEO_DRIVER_WINDOWS)
    case SDL_SYSWM_WINDOWS: {
        // Real figures only in a DPI-aware process (the manifest says so); Windows itself
        // would otherwise stretch the window and report 96.
        float dpi = 0.0F;
        const int display = SDL_GetWindowDisplayIndex(window);
        if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) != 0) {
            return 1;
        }
        return WholeScale(static_cast<double>(dpi) / BaseDpi);
    }
#endif
    default:
        return 1;
    }
}

}  // namespace korvelin
