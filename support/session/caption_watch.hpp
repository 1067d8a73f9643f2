// The program's caption changes, each at the X server's own time, watched from a connection of their own.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

namespace korvelin::e2e {

/// A flood on the program's connection, or this process busy with it, delays what a poll of the caption sees; the
/// server stamps each change of the window's `_NET_WM_NAME` with its own time as it makes it, and reports a change
/// even when the text comes out the same, so a renewal whose rate repeats the last still counts. Throws
/// std::runtime_error where the server cannot be reached.
class CaptionWatch {
public:
    CaptionWatch(const std::string& displayName, Window window);
    ~CaptionWatch();
    CaptionWatch(const CaptionWatch&) = delete;
    CaptionWatch& operator=(const CaptionWatch&) = delete;

    /// Notes every change that arrives until `end`.
    void WatchUntil(std::chrono::steady_clock::time_point end);
    /// Notes the changes that have arrived so far, without waiting for more.
    void TakeArrived();
    /// Waits for `count` changes that the server makes after every request of other clients it has taken so far,
    /// noting them; the changes before are passed over. False when they have not come by `deadline`.
    bool WaitForFreshChanges(std::size_t count, std::chrono::steady_clock::time_point deadline);
    /// The changes noted so far.
    [[nodiscard]] std::size_t Changes() const { return changes_.size(); }
    /// The longest time between two changes noted, s; 0 with fewer than two.
    [[nodiscard]] double LongestGapS() const;

private:
    /// Waits up to `ms` for the server to say more.
    void AwaitMore(int ms) const;

    Display* display_;
    Atom caption_;
    /// The server's time of each change, ms.
    std::vector<Time> changes_;
};

}  // namespace korvelin::e2e
