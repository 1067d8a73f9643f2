// The root window's raw pointer moves, which SDL asks XInput for and this program has no use for.
#pragma once

#include <X11/Xlib.h>

namespace korvelin {

/// SDL asks XInput, when its video starts, for the raw moves of every pointer on the root window, and reads them
/// only in relative mouse mode, which this program never enters: every move then reaches the program twice, as a
/// core move over the window and as a raw move, and under a flood the raw ones are half of what the connection
/// carries. Takes the raw moves out of what this client selected on the root window and leaves every other
/// event selected there as it was (the raw presses and releases, which tell SDL that the pointer's global state
/// is to be asked again, among them). Does nothing where the server has no XInput 2 or nothing selects raw moves.
/// Raises RuntimeError where the server refuses the new selection.
void StopRawMoves(Display* display);

}  // namespace korvelin
