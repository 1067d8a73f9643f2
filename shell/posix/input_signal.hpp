// SIGIO on a display's connection: a flag that says data arrived, for the pump's cheap check on X11 and Wayland.
#pragma once

#include <atomic>
#include <memory>

namespace korvelin {

/// Raises SIGIO whenever data arrives on one connection, and notes it in a flag a pass reads for nothing.
class InputSignal {
public:
    /// SIGIO armed on `connection`, or null, with nothing left changed, where the system would not arm it.
    [[nodiscard]] static std::unique_ptr<InputSignal> Arm(int connection);
    ~InputSignal();
    InputSignal(const InputSignal&) = delete;
    InputSignal& operator=(const InputSignal&) = delete;

    /// Whether data arrived since the last Forget. Starts true: data may have come before arming.
    [[nodiscard]] static bool Arrived() { return arrived.load(std::memory_order_relaxed); }
    static void Forget() { arrived.store(false); }
    /// Counts data that is known to wait as arrived, though no new signal will tell of it.
    static void NoteArrival() { arrived.store(true); }
    /// The flag itself, for passes that read it with no call.
    [[nodiscard]] static const std::atomic<bool>& Flag() { return arrived; }

    /// While one lives, arrivals raise no signal each; one that came is noted when it ends. SDL reads the
    /// connection for as long as data keeps coming, and a signal for every packet of a flood of input would
    /// slow its reading down to the rate the flood comes at.
    class Held {
    public:
        Held();
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
    };

private:
    explicit InputSignal(int connection) : connection_(connection) {}

    // Set by the signal handler, cleared by the pump. A lock-free atomic stays safe in a signal handler
    // whichever thread the signal lands on.
    static std::atomic<bool> arrived;
    static_assert(std::atomic<bool>::is_always_lock_free);

    int connection_;
};

}  // namespace korvelin
