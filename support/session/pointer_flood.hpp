// Pointer input from a thread of its own: a button held while the pointer runs along a path at a steady rate, as the
// footprint test's flood and the benchmark's floods and circling carries drive the program.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "bead_finder.hpp"

namespace korvelin::e2e {

class ProgramWindow;

// The pointer a flood drives, opened on the flood's thread, in screen pixels.
class FloodPointer {
public:
    virtual ~FloodPointer() = default;
    virtual void MoveTo(PixelPoint onScreen) = 0;
    virtual void Press(unsigned int button) = 0;  // 1 left, 2 middle, 3 right
    virtual void Release(unsigned int button) = 0;
    // Hands the server what was sent and waits until it has taken it.
    virtual void Flush() = 0;
};

// XTest on an X connection of the flood's own (Xlib connections are not shared between threads), each event sent
// without a round trip until Flush; nullptr when the server takes no connection.
std::unique_ptr<FloodPointer> XTestPointer(const std::string& displayName);
// The pointer of a program window's server, such as sway's virtual pointer: nothing else may touch it meanwhile.
std::unique_ptr<FloodPointer> PointerOf(ProgramWindow& window);

struct FloodPlan {
    unsigned int button = 1;
    PixelPoint press;                      // where the button goes down
    std::function<PixelPoint(long)> path;  // where the n-th move goes, n from 0
    double movesPerMillisecond = 1;
    std::optional<PixelPoint> last;  // one move more after the flood, when given
    bool release = true;             // the button up at the end; when false it stays down for the caller to release
    // Moves with the button held, or clicks: the button down and up again at `press`, as often as moves would go,
    // `path` and `release` unused.
    enum class Kind { Moves, Clicks };
    Kind kind = Kind::Moves;
};

// Runs a plan on a thread of its own until Stop: the button down at `press`, then, by the clock, every move due so
// far sent in one go and flushed, and a sleep until the next is due. A fast rate so comes in bursts of many moves to
// a round trip, a slow one a move at a time.
class PointerFlood {
public:
    PointerFlood(std::function<std::unique_ptr<FloodPointer>()> open, FloodPlan plan);
    ~PointerFlood() { Stop(); }
    PointerFlood(const PointerFlood&) = delete;
    PointerFlood& operator=(const PointerFlood&) = delete;

    // Ends the flood, its last move and release made; waits for the thread.
    void Stop();
    // The moves of the path sent so far.
    [[nodiscard]] long Moves() const { return moves_; }

private:
    void Run(const std::function<std::unique_ptr<FloodPointer>()>& open, const FloodPlan& plan);

    std::atomic<bool> stop_{false};
    std::atomic<long> moves_{0};
    std::thread thread_;
};

// Round a circle from `start`, its centre `radius` pixels to the left of it, two hundred moves a turn.
std::function<PixelPoint(long)> CirclePath(PixelPoint start, int radius);

}  // namespace korvelin::e2e
