// Gives back the nodes Xlib keeps for its event queue once a burst of events has gone.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace korvelin {

/// Xlib keeps every node its event queue ever held on a free list of its own and never frees one: a burst of
/// events that lands at once in the queue (a round trip waiting behind a busy server's backlog, under a flood of
/// pointer moves) would keep its memory for the rest of the run. So, at most once a second, with the queue empty,
/// a free list longer than a burst of no account is freed, and the C library asked to give the pages back.
class X11QueueTrim {
public:
    explicit X11QueueTrim(Display* display) : display_(display) {}

    /// After a drain, at `nowMs`: trims the free list when a look is due and the queue is empty.
    void AfterDrain(std::uint64_t nowMs);

private:
    Display* display_;
    std::uint64_t nextLookMs_ = 0;
};

}  // namespace korvelin
