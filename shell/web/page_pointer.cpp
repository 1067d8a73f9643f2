// The page's pointer events as SDL mouse events; the listeners are in page_pointer.js.
#include "web/page_pointer.hpp"

#include <cstring>

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// What a pointer listener reports; page_pointer.js uses the same numbers.
enum PagePointerKind { PointerPress = 0, PointerRelease = 1, PointerMotion = 2 };

// The window the events are for: a page has one canvas.
Uint32 pageWindowId = 0;
// The SDL buttons held, as the motion events carry them.
Uint32 buttonsHeld = 0;

// The browser numbers buttons 0, 1, 2 for left, middle, right; 0 when it is none of these.
Uint8 SdlButton(int pageButton) {
    switch (pageButton) {
    case 0:
        return SDL_BUTTON_LEFT;
    case 1:
        return SDL_BUTTON_MIDDLE;
    case 2:
        return SDL_BUTTON_RIGHT;
    default:
        return 0;
    }
}

}  // namespace

extern "C" {

// Installs the canvas's pointer listeners (page_pointer.js).
void korvelin_watch_page_pointer();

// Called by those listeners for each event, with the place in pixels of the canvas's picture (the window's).
EMSCRIPTEN_KEEPALIVE void korvelin_page_pointer_event(int kind, int pageButton, int x, int y) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    if (kind == PointerMotion) {
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.windowID = pageWindowId;
        event.motion.state = buttonsHeld;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        const Uint8 button = SdlButton(pageButton);
        if (button == 0) {
            return;
        }
        const bool press = kind == PointerPress;
        buttonsHeld = press ? (buttonsHeld | SDL_BUTTON(button)) : (buttonsHeld & ~SDL_BUTTON(button));
        event.button.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = pageWindowId;
        event.button.button = button;
        event.button.state = press ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    // A full queue drops the event, as SDL's own listeners would.
    SDL_PushEvent(&event);
}

}  // extern "C"

namespace korvelin {

void CapturePagePointer(SDL_Window* window) {
    pageWindowId = SDL_GetWindowID(window);
    // SDL's listeners clamp every place to the canvas and drop the moves outside it.
    emscripten_set_mousedown_callback("#canvas", nullptr, 0, nullptr);
    emscripten_set_mousemove_callback("#canvas", nullptr, 0, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, 0, nullptr);
    emscripten_set_mouseenter_callback("#canvas", nullptr, 0, nullptr);
    emscripten_set_mouseleave_callback("#canvas", nullptr, 0, nullptr);
    emscripten_set_touchstart_callback("#canvas", nullptr, 0, nullptr);
    emscripten_set_touchmove_callback("#canvas", nullptr, 0, nullptr);
    emscripten_set_touchend_callback("#canvas", nullptr, 0, nullptr);
    emscripten_set_touchcancel_callback("#canvas", nullptr, 0, nullptr);
    korvelin_watch_page_pointer();
}

}  // namespace korvelin
