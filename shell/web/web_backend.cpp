// The page's input check, pointer capture, the canvas's scale, and the run loop in the browser's animation frames.
#include "web/web_backend.hpp"

#include <atomic>

#include <exception>

#include <SDL.h>
#include <emscripten.h>

#include "desktop_scale.hpp"
#include "pass_slice.hpp"
#include "web/page_pointer.hpp"

namespace korvelin {
namespace {

// Of each animation frame (16.7 ms at 60 Hz) the run loop takes this much, ms; the rest is the browser's, to
// deliver input and paint.
constexpr double PageSliceMs = 12.0;

// Raised by the watch on SDL's queue for every event put in it: by page_pointer.js's listeners, by SDL's own
// emscripten handlers (keys, focus, the canvas's size) and by SDL itself. Lowered by the pump. The page has one
// thread, so the listeners never run during a pass, only between slices or inside SDL calls the pass makes.
std::atomic<bool> queued{true};

int NoteQueued(void* /*userdata*/, SDL_Event* /*event*/) {
    queued = true;
    return 0;
}

// The page's clock, ms since the page began, fractions kept: performance.now, called straight from the wasm,
// with none of the C++ clock's conversions; the page reads it a few times a millisecond.
double PageMs() { return emscripten_get_now(); }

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

}  // namespace

WebBackend::WebBackend() : slices_(PageMs) {}

WebBackend::~WebBackend() {
    if (watching_) {
        SDL_DelEventWatch(NoteQueued, nullptr);
    }
}

void WebBackend::Attach(SDL_Window* window) {
    PlainBackend::Attach(window);
    // Whatever was queued before the watch counts as waiting.
    queued = true;
    SDL_AddEventWatch(NoteQueued, nullptr);
    watching_ = true;
    SDL_GetWindowSize(window, &fullWidth_, nullptr);
    CapturePagePointer(window);
}

ScreenScaling WebBackend::ScreenScale() const {
    // Under Node there is no page, and no canvas to measure.
    if (InBrowserPage() == 0 || fullWidth_ <= 0) {
        return {.scale = 1.0, .fitsTheRoomAlready = true};
    }
    return {.scale = ScaleWithin(CanvasDeviceWidth() / static_cast<double>(fullWidth_)), .fitsTheRoomAlready = true};
}

bool WebBackend::InputMayWait() const {
    // SDL's pump fetches nothing in a page: the browser's listeners run between slices and queue their events
    // themselves, and the watch notes each.
    return queued.load(std::memory_order_relaxed);
}

InputWatch WebBackend::WatchOnInput() const { return {.looks = true, .flag = &queued}; }

void WebBackend::PumpSdl() {
    queued = false;
    PlainBackend::PumpSdl();
}

void WebBackend::HandOverRunLoop(PassLoop& loop, PassClock& clock) {
    if (InBrowserPage() == 0) {
        return;
    }
    loop_ = &loop;
    clock_ = &clock;
    // The page calls this each animation frame, long after the thread left main's try block. An error ends the
    // program through std::terminate, called while the error is still being handled, so that the handler main
    // installs can report it.
    const auto runSlice = [](void* backend) {
        WebBackend& self = *static_cast<WebBackend*>(backend);
        try {
            self.slices_.Run(*self.loop_, *self.clock_, PageSliceMs);
        } catch (...) {
            emscripten_cancel_main_loop();
            std::terminate();
        }
    };
    // Hands the thread to the page for good: this throws past every caller and never returns; the objects main
    // holds, this backend among them, stay alive.
    emscripten_set_main_loop_arg(runSlice, this, 0, 1);
}

}  // namespace korvelin
