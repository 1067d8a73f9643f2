// Pointer input in a browser page: the browser's pointer capture, so a carried bead follows outside the canvas.
#pragma once

struct SDL_Window;

namespace korvelin {

/// In a browser page, takes the canvas's mouse, pen and touch input from SDL's own listeners, which lose the
/// pointer at the canvas's edge, and feeds it to SDL's queue as mouse events from pointer events: a press
/// captures the pointer, so moves and the release reach the window wherever they happen, outside the canvas
/// or the browser window too, in pixels of the canvas's picture, whatever size the page shows it at
/// (negative, or past the edge, there). One finger drags as the left button does.
void CapturePagePointer(SDL_Window* window);

}  // namespace korvelin
