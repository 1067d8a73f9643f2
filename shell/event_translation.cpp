// Maps SDL's buttons, modifiers, pixels and window events onto the window's handlers.
#include "event_translation.hpp"

#include <SDL.h>

#include "window_description.hpp"

namespace korvelin {
namespace {

// Shared by the window's close and SDL_QUIT, so that both reach Form_Unload in the same way, with
// Cancel at 0.
void Unload(FormEvents& form) {
    std::int16_t Cancel = 0;
    form.Form_Unload(Cancel);
}

EventOutcome TranslateWindowEvent(const SDL_WindowEvent& window, FormEvents& form) {
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        Unload(form);
        return EventOutcome::Handled;
    // The new screen may have another scale, on which the conversion of pixels to twips depends.
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        return EventOutcome::Rescale;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        return EventOutcome::Repaint;
    default:
        return EventOutcome::Handled;
    }
}

}  // namespace

// SDL numbers buttons 1, 2, 3 for left, middle, right; the handlers take a set.
std::int16_t ButtonSet(std::uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return LeftButton;
    case SDL_BUTTON_RIGHT:
        return RightButton;
    case SDL_BUTTON_MIDDLE:
        return MiddleButton;
    // Extra buttons, such as the side ones, end here; TranslateEvent then drops their presses and
    // releases without calling the router.
    default:
        return 0;
    }
}

// Each KMOD mask covers the left and the right key, hence the tests against 0 rather than for
// equality. Left Ctrl with right Shift gives ShiftMask | CtrlMask; Caps Lock and Num Lock add
// nothing.
std::int16_t ShiftSet(std::uint16_t keyModifiers) {
    std::int16_t shift = 0;
    if ((keyModifiers & KMOD_SHIFT) != 0) {
        shift |= ShiftMask;
    }
    if ((keyModifiers & KMOD_CTRL) != 0) {
        shift |= CtrlMask;
    }
    if ((keyModifiers & KMOD_ALT) != 0) {
        shift |= AltMask;
    }
    return shift;
}

EventOutcome TranslateEvent(const SDL_Event& event, std::uint16_t& keyModifiers, PointerRouter& pointer,
                            FormEvents& form, double pixelScale) {
    // Taken from the state that earlier key events left: a pointer event carries the modifiers of
    // its place in the queue, not those of the moment it is handled.
    const std::int16_t shift = ShiftSet(keyModifiers);
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Replaced whole, on press and release alike, because SDL gives the full state with each
        // key event; no handler runs for keys.
        keyModifiers = event.key.keysym.mod;
        return EventOutcome::Handled;
    case SDL_MOUSEBUTTONDOWN:
        // At scale 1 a press at x = 100 is handed on as 1500 twips; at scale 2 the same x is 750.
        if (const std::int16_t button = ButtonSet(event.button.button); button != 0) {
            pointer.Press(button, shift, TwipsOfPixels(event.button.x, pixelScale),
                          TwipsOfPixels(event.button.y, pixelScale), form);
        }
        return EventOutcome::Handled;
    case SDL_MOUSEBUTTONUP:
        if (const std::int16_t button = ButtonSet(event.button.button); button != 0) {
            pointer.Release(button, shift, TwipsOfPixels(event.button.x, pixelScale),
                            TwipsOfPixels(event.button.y, pixelScale), form);
        }
        return EventOutcome::Handled;
    // Passed on whether or not a button is down; no button is named, so telling a drag from a
    // plain move is left to the router.
    case SDL_MOUSEMOTION:
        pointer.Motion(shift, TwipsOfPixels(event.motion.x, pixelScale), TwipsOfPixels(event.motion.y, pixelScale),
                       form);
        return EventOutcome::Handled;
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(event.window, form);
    case SDL_QUIT:
        // A termination request (SIGTERM, for one) ends the program as a close does.
        Unload(form);
        return EventOutcome::Handled;
    default:
        return EventOutcome::Handled;
    }
}

}  // namespace korvelin
