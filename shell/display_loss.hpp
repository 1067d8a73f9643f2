// Ends the program in plain words when the connection to its display breaks or its window is destroyed.
#pragma once

struct SDL_Window;

namespace korvelin {

/// Takes the display's errors before SDL opens it. SDL keeps its own handler while it runs and
/// puts back, when it quits, the one it found: this one, which so sees every error from start to
/// end, the window's last destruction included.
void WatchDisplayErrors();

/// On X11, a connection to the window's display that breaks (the server ends or crashes)
/// ends the program with status 1 and "korvelin: lost the connection to the display NAME"
/// on stderr, instead of Xlib's own terse note. Where the display is not X11 it does nothing.
void EndOnDisplayLoss(SDL_Window* window);

/// Raises RuntimeError, in the program's words, once the display has said that the window no
/// longer exists: another client destroyed it. Until then it does nothing. On X11 the display's
/// errors about the window are noted from the moment EndOnDisplayLoss was called (given that
/// WatchDisplayErrors came before SDL's start), instead of
/// Xlib's default of printing them and ending the program; other errors go on as before.
void RaiseIfWindowGone();

}  // namespace korvelin
