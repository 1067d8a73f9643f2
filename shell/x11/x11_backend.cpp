// X11's cheap input check, button state, frame, title, scale and loss, on the connection SDL opened.
#include "x11/x11_backend.hpp"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "checked.hpp"
#include "hold_buttons.hpp"
#include "window_system_info.hpp"
#include "x11/x11_desktop_scale.hpp"
#include "x11/x11_errors.hpp"
#include "x11/x11_pointer_capture.hpp"
#include "x11/x11_frame.hpp"
#include "x11/x11_raw_moves.hpp"
#include "x11/x11_title.hpp"
#include "x11/x11_window_map.hpp"

namespace korvelin {
namespace {

[[noreturn]] void RaiseWindowGone() { Raise(ErrorKind::Toolkit, "The window is gone: another program destroyed it"); }

}  // namespace

void X11Backend::Attach(SDL_Window* window) {
    PlainBackend::Attach(window);
    const SDL_SysWMinfo info = WindowSystemInfo(window);
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
    EndOnConnectionLoss(window_);
    signal_ = InputSignal::Arm(ConnectionNumber(display_));
    StopRawMoves(display_);
    moves_ = std::make_unique<X11MoveRun>(display_, window_);
    trim_ = std::make_unique<X11QueueTrim>(display_);
    release_ = std::make_unique<X11Release>(display_, window_);
    capture_ = std::make_unique<X11PointerCapture>(display_, window_, window);
    // A screen of 10 bits a channel by its X visual: SDL 2.26 has no pixel format for it, and so no window
    // surface, and SDL3's XRGB2101010 surface is not the 8 bits a channel the painter draws.
    picture_ = X11DeepColourPicture::For(display_, window_);
    if (!picture_) {
        picture_ = X11SharedPicture::For(display_, window_);
    }
    if (picture_) {
        DrawInto(*picture_);
    }
}

ScreenScaling X11Backend::ScreenScale() const {
    // Xlib read RESOURCE_MANAGER from the root window when SDL opened the display.
    const char* resources = XResourceManagerString(display_);
    return {.scale = X11DesktopScale(std::getenv("GDK_SCALE"), resources != nullptr ? resources : std::string_view{})};
}

bool X11Backend::InputMayWait() const {
    // QLength reads the queue's length straight from the display, with no call and without the display's lock,
    // which only this thread ever holds: the same answer as XEventsQueued(QueuedAlready), cheaper. The queue
    // holds events Xlib read along with other traffic, which raised no signal of their own since.
    return !signal_ || InputSignal::Arrived() || QLength(display_) > 0;
}

void X11Backend::PumpSdl() {
    InputSignal::Forget();
    const InputSignal::Held held;
    capture_->BeforePump();
    SDL_PumpEvents();
}

int X11Backend::TakeLeadingMoves(const std::function<void(int x, int y)>& take) {
    // Reading a flood off the connection: as in SDL's pump, one signal for it all.
    const InputSignal::Held held;
    return moves_->TakeAllButTheLast(take);
}

void X11Backend::Drained() {
    const std::uint64_t now = NowMs();
    capture_->AfterDrain(now);
    trim_->AfterDrain(now);
    NoteQueuedEvents();
}

// Xlib reads every event waiting on the connection along with a reply, and puts it in its queue: events that came
// before the pump's Forget raise no signal again, so the flag counts them here, after each call that may wait for a
// reply, and the next pass pumps.
void X11Backend::NoteQueuedEvents() const {
    if (QLength(display_) > 0) {
        InputSignal::NoteArrival();
    }
}

// SDL keeps its own button state and takes no release from the program. The release is put at the head of
// Xlib's queue as the server would have sent it, and SDL's next pump takes it as seen: its state comes right,
// and the release event it makes finds the hold already over.
void X11Backend::TellSdlOfReleases(std::uint32_t released) {
    for (const Uint8 button : HoldButtons) {
        if ((released & SDL_BUTTON(button)) != 0) {
            release_->PutBack(button);
        }
    }
    NoteQueuedEvents();
}

std::optional<ButtonsOnScreen> X11Backend::ButtonsReallyDown() const {
    const std::optional<ButtonsOnScreen> buttons = PlainBackend::ButtonsReallyDown();
    NoteQueuedEvents();
    return buttons;
}

FrameBorders X11Backend::Frame() {
    if ((SDL_GetWindowFlags(SdlWindow()) & SDL_WINDOW_HIDDEN) == 0) {
        return PlainBackend::Frame();
    }
    const FrameBorders borders = AskForTheFrame(display_, window_);
    NoteQueuedEvents();
    return borders;
}

// An unmapped window's place is its frame's corner once the window manager frames it (the window's gravity is
// NorthWest): it maps there.
void X11Backend::PlaceHiddenFrame(int x, int y) {
    XMoveWindow(display_, window_, x, y);
    XFlush(display_);
}

std::optional<std::string> X11Backend::CaptionMissing(const std::string& text, int errorWhileSetting) const {
    const bool shows = TitleIs(display_, window_, text);
    NoteQueuedEvents();
    if (shows) {
        return std::nullopt;
    }
    // SDL gives up on the title where the locale's conversion tables would not open.
    const bool outOfResources = errorWhileSetting == EMFILE || errorWhileSetting == ENFILE ||
                                errorWhileSetting == ENOMEM;
    return outOfResources ? std::strerror(errorWhileSetting) : std::string();
}

// SDL maps the window, then waits for the server's MapNotify with no end. A window that another program destroys
// at that moment brings none, and SDL3, which then takes the gone window for unmapped, maps it again and waits for
// ever. So the window is mapped here, with a deadline, and SDL shows the mapped window, which finds nothing to wait
// for, while the server takes no other client's request (SDL's show is a few round trips). A window manager that
// holds the map back past the deadline leaves the wait to SDL, as before: the grab would keep it from ever mapping.
void X11Backend::ShowWindow() {
    constexpr int MapDeadlineMs = 2000;
    const MapOutcome outcome = MapAndWait(display_, window_, MapDeadlineMs);
    bool there = outcome != MapOutcome::Gone;
    if (outcome == MapOutcome::Mapped) {
        XGrabServer(display_);
        there = WindowExists(display_, window_);
        if (there) {
            PlainBackend::ShowWindow();
        }
        XUngrabServer(display_);
        XFlush(display_);
    } else if (outcome == MapOutcome::Late) {
        PlainBackend::ShowWindow();
    }
    if (!there) {
        RaiseWindowGone();
    }
    NoteQueuedEvents();
    CheckWindow();
}

bool X11Backend::Present(const SDL_Rect& changed) {
    // The shared picture waits for the last put's completion, and SDL's window surface syncs with the server.
    const bool taken = PlainBackend::Present(changed);
    NoteQueuedEvents();
    return taken;
}

void X11Backend::CheckWindow() const {
    if (X11WindowGone()) {
        RaiseWindowGone();
    }
}

}  // namespace korvelin
