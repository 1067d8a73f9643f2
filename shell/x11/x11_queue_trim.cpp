// Frees the nodes on Xlib's free list of queue entries, and asks the C library to give their pages back.
#include "x11/x11_queue_trim.hpp"

#include <malloc.h>

// The queue's free list: Xlib offers no call that gives it back short of closing the display.
#include <X11/Xlibint.h>
#undef min
#undef max

#include <cstdlib>

namespace korvelin {
namespace {

// How often the free list is looked at, ms: a look walks it.
constexpr std::uint64_t LookIntervalMs = 1000;
// Nodes kept as they are: what a round trip under an ordinary stream of input leaves, some hundreds of KiB.
constexpr int NodesKept = 2048;

}  // namespace

void X11QueueTrim::AfterDrain(std::uint64_t nowMs) {
    if (nowMs < nextLookMs_) {
        return;
    }
    nextLookMs_ = nowMs + LookIntervalMs;
    // Nodes in the queue are Xlib's to free; only with the queue empty is every node Xlib holds on the free list.
    if (display_->qlen != 0) {
        return;
    }
    int nodes = 0;
    for (const _XQEvent* node = display_->qfree; node != nullptr && nodes <= NodesKept; node = node->next) {
        ++nodes;
    }
    if (nodes <= NodesKept) {
        return;
    }
    // Xlib takes a new node with malloc when its free list is empty, and frees the list with free on closing.
    _XQEvent* node = display_->qfree;
    display_->qfree = nullptr;
    while (node != nullptr) {
        _XQEvent* next = node->next;
        std::free(node);
        node = next;
    }
    // The nodes lie among other allocations: the pages wholly free are given back to the system.
    malloc_trim(0);
}

}  // namespace korvelin
