// The backend for an X11 display: Xlib's connection and window, beside SDL's use of them.
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "plain/plain_backend.hpp"
#include "posix/input_signal.hpp"
#include "x11/x11_deep_colour_picture.hpp"
#include "x11/x11_move_run.hpp"
#include "x11/x11_pointer_capture.hpp"
#include "x11/x11_queue_trim.hpp"
#include "x11/x11_release.hpp"
#include "x11/x11_shared_picture.hpp"

namespace korvelin {

/// On X11 the pump looks at the connection cheaply (SIGIO and Xlib's own queue) and gets no raw moves, the display
/// says which buttons are down and takes back a release SDL never saw, the window manager is asked for its frame, the
/// title is read back, the scale comes from GDK_SCALE or Xft.dpi, the picture goes to the screen from the backend
/// itself (at 10 bits a channel on a screen of 30 bits of colour, elsewhere from memory shared with the server where
/// the server can share it), the pointer's capture is taken once a pump rather than at every press and release, and a
/// broken connection or a destroyed window ends the program in words.
class X11Backend final : public PlainBackend {
public:
    X11Backend() : PlainBackend(Buttons::Display) {}

    void Attach(SDL_Window* window) override;
    [[nodiscard]] ScreenScaling ScreenScale() const override;

    [[nodiscard]] bool InputMayWait() const override;
    /// SIGIO's flag, raised too while Xlib's queue holds events (NoteQueuedEvents).
    [[nodiscard]] InputWatch WatchOnInput() const override {
        return {.looks = signal_ != nullptr, .flag = signal_ ? &InputSignal::Flag() : nullptr};
    }
    void PumpSdl() override;
    int TakeLeadingMoves(const std::function<void(int x, int y)>& take) override;
    void Drained() override;

    [[nodiscard]] std::optional<ButtonsOnScreen> ButtonsReallyDown() const override;
    void TellSdlOfReleases(std::uint32_t released) override;

    [[nodiscard]] FrameBorders Frame() override;
    void PlaceHiddenFrame(int x, int y) override;
    void ShowWindow() override;
    [[nodiscard]] std::optional<std::string> CaptionMissing(const std::string& text,
                                                            int errorWhileSetting) const override;
    void CheckWindow() const override;

    [[nodiscard]] bool Present(const SDL_Rect& changed) override;

private:
    void NoteQueuedEvents() const;

    Display* display_ = nullptr;
    Window window_ = None;
    /// Empty where the system would not arm SIGIO: then every pass pumps.
    std::unique_ptr<InputSignal> signal_;
    /// Where SDL knows no pixel format for the window's visual and it has 10 bits a channel, the deep-colour
    /// picture; elsewhere the picture in memory shared with the server, where the server can take it so; empty
    /// where SDL's window surface serves.
    std::unique_ptr<WindowPicture> picture_;
    std::unique_ptr<X11MoveRun> moves_;
    std::unique_ptr<X11QueueTrim> trim_;
    std::unique_ptr<X11Release> release_;
    std::unique_ptr<X11PointerCapture> capture_;
};

}  // namespace korvelin
