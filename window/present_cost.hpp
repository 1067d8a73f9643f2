// What a present of the picture is expected to take, so that none starts where it would hold up the tick.
#pragma once

#include <algorithm>
#include <cstdint>

namespace korvelin {

/// From the presents measured: a quicker one lowers the figure at once, a slower one raises it at most to twice the
/// figure and a millisecond more. One present caught in a stall of the display (a server stopped, or grabbed by
/// another client) then does not pass for the cost of every present after it, while a display that is slow for
/// good is known as such within a few presents. Never above `mostMs`, so that some of every interval stays free for
/// a present however slow the display is.
class PresentCost {
public:
    explicit PresentCost(std::uint64_t mostMs) : mostMs_(mostMs) {}

    void Note(std::uint64_t tookMs) { ms_ = std::min({tookMs, 2 * ms_ + 1, mostMs_}); }
    [[nodiscard]] std::uint64_t Ms() const { return ms_; }

private:
    std::uint64_t mostMs_;
    std::uint64_t ms_ = 0;
};

}  // namespace korvelin
