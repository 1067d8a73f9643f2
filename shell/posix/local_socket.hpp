// A connection to a display server's socket on this machine, made with a deadline: connect() itself may wait.
#pragma once

#include <chrono>
#include <initializer_list>
#include <string>
#include <utility>

namespace korvelin {

/// A descriptor, closed with the object.
class OwnedFd {
public:
    OwnedFd() = default;
    explicit OwnedFd(int fd) : fd_(fd) {}
    ~OwnedFd();
    OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    [[nodiscard]] int Get() const { return fd_; }
    /// The descriptor, which the caller closes from now on.
    [[nodiscard]] int Release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

struct LocalConnection {
    enum class Outcome {
        Connected,
        /// Nothing listens at any of the addresses, or no descriptor is left to try: the display's own client
        /// library fails the same way, and says why.
        NotThere,
        /// A listener's queue stayed full until the deadline.
        QueueFull,
    };
    Outcome outcome = Outcome::NotThere;
    /// Where Connected: the connection, blocking, closed on exec.
    OwnedFd socket;
};

/// Connects to the first of `addresses` that takes the connection (a path, or an abstract name where it starts
/// with '@'), in order. A listener whose queue is full refuses at once rather than making the connection wait,
/// so every address is tried again every 10 ms until `deadline`.
[[nodiscard]] LocalConnection ConnectLocalWithin(std::initializer_list<std::string> addresses,
                                                 std::chrono::steady_clock::time_point deadline);

}  // namespace korvelin
