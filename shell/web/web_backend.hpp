// The backend for a browser page: the canvas, the browser's pointer capture, and the run loop in the page's frames.
#pragma once

#include "plain/plain_backend.hpp"

namespace korvelin {

/// In a page the browser's listeners put events straight into SDL's queue between slices, so a look at that
/// queue tells whether input waits; the canvas keeps its size; and the run loop runs in slices, one each
/// animation frame, since the page must get its thread back.
class WebBackend final : public PlainBackend {
public:
    /// A page's canvas keeps its size: SDL would size a sizable one after the browser window, and the first
    /// browser resize blanks it for good.
    [[nodiscard]] std::uint32_t WindowFlags() const override { return 0; }
    void Attach(SDL_Window* window) override;

    [[nodiscard]] bool InputMayWait() const override;
    [[nodiscard]] bool WatchingInput() const override { return true; }

    void HandOverRunLoop(PassLoop& loop) override;
};

}  // namespace korvelin
