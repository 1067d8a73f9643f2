// Ends the program in plain words when the connection to its display breaks.
#pragma once

struct SDL_Window;

namespace korvelin {

/// On X11, a connection to the window's display that breaks (the server ends or crashes)
/// ends the program with status 1 and "korvelin: lost the connection to the display NAME"
/// on stderr, instead of Xlib's own terse note. Where the display is not X11 it does nothing.
void EndOnDisplayLoss(SDL_Window* window);

}  // namespace korvelin
