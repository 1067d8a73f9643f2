// Reads the window's caption changes off a connection of the watcher's own, by the server's time stamps.
#include "caption_watch.hpp"

#include <poll.h>

#include <algorithm>
#include <stdexcept>

namespace korvelin::e2e {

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

void CaptionWatch::WatchUntil(std::chrono::steady_clock::time_point end) {
    while (std::chrono::steady_clock::now() < end) {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == caption_) {
                changes_.push_back(event.xproperty.time);
            }
        }
        pollfd entry{ConnectionNumber(display_), POLLIN, 0};
        poll(&entry, 1, 5);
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
