// Xlib's errors in the program's words: a broken connection ends the program, a destroyed window is noted.
#pragma once

#include <X11/Xlib.h>

namespace korvelin {

/// Takes Xlib's error handler before SDL opens the display. SDL keeps its own handler while it runs and
/// puts back, when it quits, the one it found: this one, which so sees every error from start to end, the
/// window's last destruction included.
void WatchX11Errors();

/// From now on a connection that breaks (the server ends or crashes) ends the program with status 1 and
/// "korvelin: lost the connection to the display NAME" on stderr, instead of Xlib's own terse note; and the
/// display's errors about `window` are noted, instead of Xlib's default of printing them and ending the
/// program. Other errors go on as before.
void EndOnConnectionLoss(Window window);

/// Whether the display has said that the watched window no longer exists: another client destroyed it.
[[nodiscard]] bool X11WindowGone();

}  // namespace korvelin
