// The backend for Windows: the monitor's DPI, and the display's own idea of the buttons.
#pragma once

#include "plain/plain_backend.hpp"

namespace korvelin {

/// On Windows SDL's global mouse state is the system's own, and the scale is the monitor's DPI.
class WindowsBackend final : public PlainBackend {
public:
    WindowsBackend() : PlainBackend(Buttons::Display) {}

    [[nodiscard]] double ScreenScale() const override;
};

}  // namespace korvelin
