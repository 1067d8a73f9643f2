// The page's input check, pointer capture, the canvas's scale, and the run loop in the browser's animation frames.
#include "web/web_backend.hpp"

#include <chrono>
#include <exception>

#include <SDL.h>
#include <emscripten.h>

#include "desktop_scale.hpp"
#include "pass_slice.hpp"
#include "web/page_pointer.hpp"

namespace korvelin {
namespace {

// Of each animation frame (16.7 ms at 60 Hz) the run loop takes this much; the rest is the browser's, to
// deliver input and paint.
constexpr std::chrono::milliseconds PageSlice{12};

// A browser page must get its thread back; under Node (the unit tests) the loop may spin as on a desktop.
// The body is JavaScript, which clang-format would take apart as C++.
// clang-format off
EM_JS(int, InBrowserPage, (), { return typeof document !== 'undefined'; });
// The device pixels the canvas covers across where the page shows it: its width in CSS pixels, which the page
// sets (web/index.html), times the device pixels a CSS pixel takes.
EM_JS(double, CanvasDeviceWidth, (), {
  return Module['canvas'].getBoundingClientRect().width * (window.devicePixelRatio || 1);
});
// clang-format on

// The page calls this each animation frame, long after the thread left main's try block. An error ends the
// program through std::terminate, called while the error is still being handled, so that the handler main
// installs can report it.
void RunPageSlice(void* loop) {
    try {
        RunPassesFor(*static_cast<PassLoop*>(loop), PageSlice);
    } catch (...) {
        emscripten_cancel_main_loop();
        std::terminate();
    }
}

}  // namespace

void WebBackend::Attach(SDL_Window* window) {
    PlainBackend::Attach(window);
    SDL_GetWindowSize(window, &fullWidth_, nullptr);
    CapturePagePointer(window);
}

double WebBackend::ScreenScale() const {
    // Under Node there is no page, and no canvas to measure.
    if (InBrowserPage() == 0 || fullWidth_ <= 0) {
        return 1.0;
    }
    return ScaleWithin(CanvasDeviceWidth() / static_cast<double>(fullWidth_));
}

bool WebBackend::InputMayWait() const {
    // SDL's pump fetches nothing in a page: the browser's listeners run between slices and queue their events
    // themselves.
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

void WebBackend::HandOverRunLoop(PassLoop& loop) {
    if (InBrowserPage() != 0) {
        // Hands the thread to the page for good: this throws past every caller and never returns; the
        // objects main holds stay alive.
        emscripten_set_main_loop_arg(RunPageSlice, &loop, 0, 1);
    }
}

}  // namespace korvelin
