// The run of pointer moves at the head of Xlib's queue, taken before SDL's pump.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <functional>

namespace korvelin {

/// A flood of moves costs SDL a translation and a place in its queue each; under a fast enough flood SDL's pump
/// and the drain of its queue fall behind the server, whose backlog then lands all at once in Xlib's queue during
/// the next round trip (a present, the caption read back); neither queue gives that memory back by itself (for
/// Xlib's, see x11_queue_trim.hpp), and SDL's, full, drops moves. So the moves are taken straight from the head
/// of Xlib's queue, where nothing before them is left unhandled.
class X11MoveRun {
public:
    /// `display` and `window` as SDL opened them. Asks the server once for XInput's major opcode, so that its raw
    /// moves (which SDL takes only for relative mouse mode) can be told from its other events, and for the atom
    /// of the caption's UTF-8 property. The backend takes the raw moves out of the root window's selection at its
    /// start (x11_raw_moves.hpp); any the server sent before that, or sends should the selection come back, are
    /// still told apart and dropped here.
    X11MoveRun(Display* display, Window window);

    /// Reads what the connection holds, then gives `take`, in order, the window's place (in its pixels) of every
    /// move at the head of the queue but the last of the run (core moves for SDL 2, XInput 2's for SDL3), and drops
    /// the raw moves among them, the slave devices' copies of XInput 2's moves, and the notes of the caption's
    /// change. The last
    /// move, and the raw move after it, stay for SDL, so that its idea of the pointer comes right. Returns the
    /// moves given. Only to be called when SDL's own queue holds nothing, so that no event is taken out of turn.
    int TakeAllButTheLast(const std::function<void(int x, int y)>& take);

private:
    /// Reads what the connection holds and takes the run at the head but its last move; the moves given.
    int TakeOneRound(const std::function<void(int x, int y)>& take);
    /// Whether `event`, in the queue, belongs to a run of moves: a core move over the window, a raw move, or the
    /// window's caption changed.
    [[nodiscard]] bool InRun(const XEvent& event) const;
    /// Whether `event`, in the queue, is a move over the window as SDL takes it: a core one, or XInput 2's from
    /// the master pointer.
    [[nodiscard]] bool IsMove(const XEvent& event) const;
    /// `event` where it is an XInput 2 move over the window, from any device; otherwise null.
    [[nodiscard]] const XIDeviceEvent* InputMoveOverWindow(const XEvent& event) const;
    /// Whether `event` is XInput's event `type`.
    [[nodiscard]] bool IsInput(const XEvent& event, int type) const;

    Display* display_;
    Window window_;
    Atom netWmName_ = None;
    /// XInput's major opcode, or -1 where the server has no XInput.
    int inputOpcode_ = -1;
    /// The master pointer, whose XInput 2 moves SDL3 takes; -1 where there is none.
    int pointer_ = -1;
};

}  // namespace korvelin
