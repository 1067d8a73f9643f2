// Captures the pointer before a pump that takes a press, and lets it go after a drain with no button down.
#include "x11/x11_pointer_capture.hpp"

// The queue's nodes, read and never written, as the move run reads them.
#include <X11/Xlibint.h>
#undef min
#undef max

#include <X11/extensions/XInput2.h>

#include <SDL.h>

namespace korvelin {

X11PointerCapture::X11PointerCapture(Display* display, Window window, SDL_Window* sdlWindow)
    : display_(display), window_(window), sdlWindow_(sdlWindow) {
    int firstEvent = 0;
    int firstError = 0;
    if (XQueryExtension(display_, "XInputExtension", &inputOpcode_, &firstEvent, &firstError) != True) {
        inputOpcode_ = -1;
    }
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
}

bool X11PointerCapture::Captured() const { return (SDL_GetWindowFlags(sdlWindow_) & SDL_WINDOW_MOUSE_CAPTURE) != 0; }

bool X11PointerCapture::PressWaits() const {
    XEventsQueued(display_, QueuedAfterReading);
    for (const _XQEvent* node = display_->head; node != nullptr; node = node->next) {
        const XEvent& event = node->event;
        if (event.type == ButtonPress && event.xbutton.window == window_) {
            return true;
        }
        // XInput 2's events come for the windows SDL selected them on, which are the program's.
        if (event.type == GenericEvent && event.xcookie.extension == inputOpcode_ &&
            event.xcookie.evtype == XI_ButtonPress) {
            return true;
        }
    }
    return false;
}

void X11PointerCapture::BeforePump() {
    if (!Captured() && PressWaits()) {
        SDL_CaptureMouse(SDL_TRUE);
    }
}

void X11PointerCapture::AfterDrain(std::uint64_t nowMs) {
    const bool down = SDL_GetMouseState(nullptr, nullptr) != 0;
    if (down == Captured()) {
        return;
    }
    if (!down) {
        SDL_CaptureMouse(SDL_FALSE);
        nextTryMs_ = 0;
        return;
    }
    if (nowMs >= nextTryMs_ && SDL_CaptureMouse(SDL_TRUE) != 0) {
        nextTryMs_ = nowMs + RetryMs;
    }
}

}  // namespace korvelin
