// Takes the moves at the head of Xlib's queue, all but the last of the run, before SDL's pump sees them.
#include "x11/x11_move_run.hpp"

// The queue's nodes, read and never written: Xlib offers no look past the first event but one that copies each.
#include <X11/Xlibint.h>
#undef min
#undef max

#include <X11/Xatom.h>

#include <cmath>

namespace korvelin {

X11MoveRun::X11MoveRun(Display* display, Window window) : display_(display), window_(window) {
    int firstEvent = 0;
    int firstError = 0;
    if (XQueryExtension(display_, "XInputExtension", &inputOpcode_, &firstEvent, &firstError) != True) {
        inputOpcode_ = -1;
    }
    netWmName_ = XInternAtom(display_, "_NET_WM_NAME", False);
    if (inputOpcode_ < 0 || XIGetClientPointer(display_, None, &pointer_) != True) {
        pointer_ = -1;
    }
}

// An XInput 2 move over the window, from any device, as Xlib decoded it into the queue; null for any other event.
const XIDeviceEvent* X11MoveRun::InputMoveOverWindow(const XEvent& event) const {
    if (!IsInput(event, XI_Motion) || event.xcookie.data == nullptr) {
        return nullptr;
    }
    const auto* move = static_cast<const XIDeviceEvent*>(event.xcookie.data);
    return move->event == window_ ? move : nullptr;
}

// SDL 2 takes the window's moves as core events, SDL3 as XInput 2's, from the master pointer; each slave device
// sends its own copy of every move beside the master's, which SDL3 drops.
bool X11MoveRun::IsMove(const XEvent& event) const {
    if (event.type == MotionNotify) {
        return event.xmotion.window == window_;
    }
    const XIDeviceEvent* move = InputMoveOverWindow(event);
    return move != nullptr && move->deviceid == pointer_;
}

bool X11MoveRun::IsInput(const XEvent& event, int type) const {
    return event.type == GenericEvent && event.xcookie.extension == inputOpcode_ && event.xcookie.evtype == type;
}

bool X11MoveRun::InRun(const XEvent& event) const {
    // A slave device's copy of a move over the window goes with the run too; SDL3 makes nothing of it.
    if (IsMove(event) || InputMoveOverWindow(event) != nullptr) {
        return true;
    }
    // The window's own caption changing, once a second: SDL makes nothing of it, and it would cut every run.
    if (event.type == PropertyNotify) {
        return event.xproperty.window == window_ &&
               (event.xproperty.atom == XA_WM_NAME || event.xproperty.atom == netWmName_);
    }
    return IsInput(event, XI_RawMotion);
}

int X11MoveRun::TakeAllButTheLast(const std::function<void(int x, int y)>& take) {
    // While a flood keeps the connection full, what arrived meanwhile is read and taken again, rather than left for
    // SDL's pump to take one by one; a few rounds at most, so that the flood cannot hold the pass for ever.
    constexpr int MostRounds = 8;
    int moves = 0;
    for (int round = 0; round < MostRounds; ++round) {
        const int taken = TakeOneRound(take);
        if (taken == 0) {
            break;
        }
        moves += taken;
    }
    return moves;
}

int X11MoveRun::TakeOneRound(const std::function<void(int x, int y)>& take) {
    XEventsQueued(display_, QueuedAfterReading);
    // How many events lead up to the run's last core move: those are taken, the last move is not.
    int toTake = 0;
    int seen = 0;
    for (const _XQEvent* node = display_->head; node != nullptr && InRun(node->event); node = node->next) {
        ++seen;
        if (IsMove(node->event)) {
            toTake = seen - 1;
        }
    }
    int moves = 0;
    for (int taken = 0; taken < toTake; ++taken) {
        XEvent event;
        // The raw moves' data Xlib keeps until the next call takes another event, and frees then.
        const bool move = IsMove(display_->head->event);
        XNextEvent(display_, &event);
        if (move && event.type == MotionNotify) {
            take(event.xmotion.x, event.xmotion.y);
            ++moves;
        } else if (move && XGetEventData(display_, &event.xcookie) == True) {
            const auto* moved = static_cast<const XIDeviceEvent*>(event.xcookie.data);
            take(static_cast<int>(std::floor(moved->event_x)), static_cast<int>(std::floor(moved->event_y)));
            ++moves;
            XFreeEventData(display_, &event.xcookie);
        }
    }
    return moves;
}

}  // namespace korvelin
