// A periodic timer that the pump asks whether a tick is due.
#pragma once

#include <cstdint>

namespace korvelin {

/// Times are milliseconds on a monotonic clock.
class IntervalTimer {
public:
    IntervalTimer(std::uint64_t startedAt, std::uint64_t interval) : interval_(interval), due_(startedAt + interval) {}

    /// True once per interval. A tick that comes late does not bunch up the next ones:
    /// the next falls due a whole interval after this one was taken.
    bool TakeTick(std::uint64_t now) {
        if (now < due_) {
            return false;
        }
        due_ += interval_;
        if (due_ <= now) {
            due_ = now + interval_;
        }
        return true;
    }

    /// Whether the next tick falls due within `withinMs` of `now`, or is due already.
    [[nodiscard]] bool DueWithin(std::uint64_t now, std::uint64_t withinMs) const { return now + withinMs >= due_; }

private:
    std::uint64_t interval_;
    std::uint64_t due_;
};

}  // namespace korvelin
