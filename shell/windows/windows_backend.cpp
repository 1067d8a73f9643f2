// The window's scale from its monitor's DPI.
#include "windows/windows_backend.hpp"

#include <SDL.h>

#include "desktop_scale.hpp"

namespace korvelin {

double WindowsBackend::ScreenScale() const {
    // Real figures only in a DPI-aware process (the manifest says so); Windows itself would otherwise stretch
    // the window and report 96.
    float dpi = 0.0F;
    const int display = SDL_GetWindowDisplayIndex(SdlWindow());
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) != 0) {
        return 1.0;
    }
    return ScaleWithin(static_cast<double>(dpi) / BaseDpi);
}

}  // namespace korvelin
