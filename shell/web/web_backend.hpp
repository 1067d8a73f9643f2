// The backend for a browser page: the canvas, the browser's pointer capture, and the run loop in the page's frames.
#pragma once

#include "pass_slice.hpp"
#include "plain/plain_backend.hpp"

namespace korvelin {

/// In a page the browser's listeners put events straight into SDL's queue between slices, and a watch on that
/// queue raises a flag for each, so a pass looks at one flag to tell whether input waits; the canvas's picture
/// has as many pixels as the device pixels the page shows it on; and the run loop runs in slices, one each
/// animation frame, since the page must get its thread back.
class WebBackend final : public PlainBackend {
public:
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    /// The program sizes the canvas's picture itself, and the page its size on the screen: SDL would size a
    /// sizable one after the browser window, and the first browser resize blanks it for good; and a high-DPI
    /// one it would multiply by the device pixel ratio and set its CSS size, the viewport's room unasked.
    [[nodiscard]] WindowRequest RequestedWindow() const override { return {.flags = 0}; }
    void Attach(SDL_Window* window) override;
    /// The device pixels a pixel of the window at 96 dpi covers where the page shows the canvas: the share of
    /// its full size the page gives it (less than 1 in a viewport too small for it) times the device pixel
    /// ratio; 1 to 8. The window then takes as many pixels, and the canvas's picture is as sharp as the screen.
    /// The page has fitted the canvas to its viewport already.
    [[nodiscard]] ScreenScaling ScreenScale() const override;

    /// Whether anything was put in SDL's queue since the last pump: the flag the queue's watch raises.
    [[nodiscard]] bool InputMayWait() const override;
    /// The flag itself.
    [[nodiscard]] InputWatch WatchOnInput() const override;
    /// Lowers the flag, then pumps: whatever is queued from then on raises it again for the next pass.
    void PumpSdl() override;

    /// The page's clock, read through the slices, which keep its fractions to see their end.
    [[nodiscard]] std::uint64_t NowMs() override { return slices_.ReadWholeMs(); }

    void HandOverRunLoop(PassLoop& loop, PassClock& clock) override;

private:
    /// The window's width when it was made, at 96 dpi: the canvas's full width in CSS pixels.
    int fullWidth_ = 0;
    bool watching_ = false;
    /// What the page's frames run, from the hand-over on.
    PassLoop* loop_ = nullptr;
    PassClock* clock_ = nullptr;
    PassSlices slices_;
};

}  // namespace korvelin
