// Reaches a local X server's socket with a deadline, and reads the start of its answer to a connection.
#include "x11/x11_socket_probe.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "posix/local_socket.hpp"

namespace korvelin {
namespace {

using Clock = std::chrono::steady_clock;

// The display number of ":N", ":N.S", "unix:N" or "unix:N.S"; nothing for any other form.
std::optional<int> LocalDisplayNumber(std::string_view display) {
    if (display.starts_with("unix:")) {
        display.remove_prefix(4);
    }
    if (display.size() < 2 || display[0] != ':') {
        return std::nullopt;
    }
    int number = 0;
    std::size_t at = 1;
    for (; at < display.size() && at < 7 && display[at] >= '0' && display[at] <= '9'; ++at) {
        number = number * 10 + (display[at] - '0');
    }
    if (at == 1 || (at < display.size() && display[at] != '.')) {
        return std::nullopt;
    }
    return number;
}

// The connection's first request: this machine's byte order, protocol 11.0, no authorisation (a server that wants
// some still answers, with its refusal).
constexpr bool LittleEndian = std::endian::native == std::endian::little;
constexpr std::array<unsigned char, 12> Setup = {
    LittleEndian ? 'l' : 'B', 0, LittleEndian ? 11 : 0, LittleEndian ? 0 : 11, 0, 0, 0, 0, 0, 0, 0, 0};

std::chrono::milliseconds Left(Clock::time_point deadline) {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

}  // namespace

std::string WhyXServerDoesNotAnswer(const std::string& display, int timeoutMs) {
    const std::optional<int> number = LocalDisplayNumber(display);
    if (!number) {
        return "";
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The abstract socket first, as Xlib on Linux tries them.
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(*number);
    const LocalConnection attempt = ConnectLocalWithin({"@" + path, path}, deadline);
    const std::string within = " within " + std::to_string(timeoutMs / 1000) + " s";
    if (attempt.outcome == LocalConnection::Outcome::NotThere) {
        return "";
    }
    if (attempt.outcome == LocalConnection::Outcome::QueueFull) {
        return "took no connection" + within + ": its socket's queue stayed full";
    }
    const int fd = attempt.socket.Get();
    if (send(fd, Setup.data(), Setup.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(Setup.size())) {
        return "hung up before it answered";
    }
    // The answer's first 8 bytes: success, failure or a request for more authentication, and the protocol's version.
    std::array<unsigned char, 8> answer{};
    std::size_t got = 0;
    while (got < answer.size()) {
        pollfd readable{.fd = fd, .events = POLLIN, .revents = 0};
        if (poll(&readable, 1, static_cast<int>(Left(deadline).count())) <= 0) {
            return "did not answer" + within;
        }
        const ssize_t read = recv(fd, answer.data() + got, answer.size() - got, 0);
        if (read <= 0 && !(read < 0 && (errno == EAGAIN || errno == EINTR))) {
            return "hung up before it answered";
        }
        got += read > 0 ? static_cast<std::size_t>(read) : 0;
    }
    const unsigned major = LittleEndian ? answer[2] | (answer[3] << 8U) : (answer[2] << 8U) | answer[3];
    const bool xProtocol = answer[0] == 2 || ((answer[0] == 0 || answer[0] == 1) && major == 11);
    if (!xProtocol) {
        return "answered with what is not the X protocol";
    }
    return "";
}

}  // namespace korvelin
