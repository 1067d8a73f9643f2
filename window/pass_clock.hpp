// The time as the run loop's passes need it, read from the clock only every so many passes.
#pragma once

#include <algorithm>
#include <cstdint>

namespace korvelin {

/// A clock read costs as much as an idle pass, and the pass needs the time only for the
/// tick, the painter's refresh and SDL's regular pump, all counted in whole milliseconds.
/// So the time is read every PassesPerRead passes, that number adapted to the passes of
/// the last few milliseconds so that reads stay at most about a quarter of a millisecond
/// apart: whatever falls due is seen well within a millisecond. Times are milliseconds.
class PassClock {
public:
    /// Reads per millisecond the number of passes aims at.
    static constexpr std::uint64_t ReadsPerMs = 4;
    /// The most passes between two reads, however fast the passes are.
    static constexpr std::uint64_t MostPassesPerRead = 4096;

    /// The time for this pass: read from readMs() when a read is due, otherwise the time of
    /// the last read.
    template <typename ReadMs>
    std::uint64_t Now(ReadMs readMs) {
        if (--passesLeft_ != 0) {
            return nowMs_;
        }
        const std::uint64_t now = readMs();
        // The passes since the last read are counted only now, so that a pass that reads nothing costs a decrement.
        windowPasses_ += passesSet_;
        if (resumed_) {
            // The pause was not the passes' doing: it says nothing of how fast they are.
            resumed_ = false;
            StartWindow(now);
        } else {
            Adapt(now);
        }
        nowMs_ = now;
        passesLeft_ = passesSet_ = passesPerRead_;
        return nowMs_;
    }

    /// Counts this pass, and true, where it needs no read (its time is the last read's); false, counting nothing,
    /// where it is to read the clock, through Now.
    bool PassWithoutRead() {
        if (passesLeft_ <= 1) {
            return false;
        }
        --passesLeft_;
        return true;
    }

    /// Makes the next pass read the clock: after work that may have taken a while.
    void ReadNextPass() { ReadAfter(1); }
    /// After the passes were stopped from outside for a while (a page between the slices it runs): the next pass
    /// reads the clock, and the pause neither cuts the passes per read nor counts toward their adaptation.
    void Resume() {
        ReadAfter(1);
        resumed_ = true;
    }
    /// Whether this pass's Now read the clock: between two reads the time stands still, so nothing that waits
    /// for a time can fall due.
    [[nodiscard]] bool JustRead() const { return passesLeft_ == passesPerRead_; }

    [[nodiscard]] std::uint64_t PassesPerRead() const { return passesPerRead_; }

private:
    // Over windows of WindowMs, passes per millisecond give the passes per read. A read that
    // finds more than a millisecond gone since the last one cuts the number at once.
    static constexpr std::uint64_t WindowMs = 8;

    void Adapt(std::uint64_t now) {
        if (now >= nowMs_ + 2 && passesPerRead_ > 1) {
            passesPerRead_ = std::max<std::uint64_t>(1, passesPerRead_ / (2 * (now - nowMs_)));
            StartWindow(now);
            return;
        }
        if (now >= windowStartMs_ + WindowMs) {
            const std::uint64_t passesPerMs = windowPasses_ / (now - windowStartMs_);
            passesPerRead_ = std::clamp<std::uint64_t>(passesPerMs / ReadsPerMs, 1, MostPassesPerRead);
            StartWindow(now);
        }
    }

    // The passes counted down since the last read are counted toward the window before the count starts again.
    void ReadAfter(std::uint64_t passes) {
        windowPasses_ += passesSet_ - passesLeft_;
        passesLeft_ = passesSet_ = passes;
    }

    void StartWindow(std::uint64_t now) {
        windowStartMs_ = now;
        windowPasses_ = 0;
    }

    std::uint64_t nowMs_ = 0;
    std::uint64_t passesPerRead_ = 1;
    std::uint64_t passesLeft_ = 1;
    /// What passesLeft_ was last set to.
    std::uint64_t passesSet_ = 1;
    std::uint64_t windowStartMs_ = 0;
    std::uint64_t windowPasses_ = 0;
    bool resumed_ = false;
};

}  // namespace korvelin
