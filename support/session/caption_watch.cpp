// Reads the window's caption changes off a connection of the watcher's own, by the server's time stamps.
#include "caption_watch.hpp"

#include <poll.h>

#include <algorithm>
#include <stdexcept>

namespace korvelin::e2e {

using Clock = std::chrono::steady_clock;

CaptionWatch::CaptionWatch(const std::string& displayName, Window window)
    : display_(XOpenDisplay(displayName.c_str())) {
    if (display_ == nullptr) {
        throw std::runtime_error("cannot open a connection of the caption's watcher to " + displayName);
    }
    XSelectInput(display_, window, PropertyChangeMask);
    caption_ = XInternAtom(display_, "_NET_WM_NAME", False);
    // From here on: what came before the selection took effect is not a change seen.
    XSync(display_, True);
}

CaptionWatch::~CaptionWatch() { XCloseDisplay(display_); }

void CaptionWatch::TakeArrived() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == PropertyNotify && event.xproperty.atom == caption_) {
            changes_.push_back(event.xproperty.time);
        }
    }
}

void CaptionWatch::AwaitMore(int ms) const {
    pollfd entry{ConnectionNumber(display_), POLLIN, 0};
    poll(&entry, 1, ms);
}

void CaptionWatch::WatchUntil(Clock::time_point end) {
    while (Clock::now() < end) {
        TakeArrived();
        AwaitMore(5);
    }
}

bool CaptionWatch::WaitForFreshChanges(std::size_t count, Clock::time_point deadline) {
    // The server answers a round trip after what it took before it, from every client: the events of the changes
    // it made before come ahead of the answer and go with the queue, and every change after comes later.
    XSync(display_, True);
    const std::size_t wanted = changes_.size() + count;
    while (true) {
        TakeArrived();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (changes_.size() >= wanted || left <= 0) {
            return changes_.size() >= wanted;
        }
        AwaitMore(static_cast<int>(std::min<long long>(left, 50)));
    }
}

double CaptionWatch::LongestGapS() const {
    Time longest = 0;
    for (std::size_t at = 1; at < changes_.size(); ++at) {
        longest = std::max(longest, changes_[at] - changes_[at - 1]);
    }
    return static_cast<double>(longest) / 1000;
}

}  // namespace korvelin::e2e
