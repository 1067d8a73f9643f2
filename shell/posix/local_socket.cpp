// Connects to a local stream socket without waiting on a full queue, trying again until a deadline.
#include "posix/local_socket.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace korvelin {
namespace {

enum class Try { Connected, Refused, QueueFull };

Try TryConnect(const std::string& address, OwnedFd& connection) {
    const bool abstract = !address.empty() && address[0] == '@';
    sockaddr_un named{};
    named.sun_family = AF_UNIX;
    if (address.size() >= sizeof named.sun_path) {
        return Try::Refused;
    }
    // An abstract name starts with a zero byte, and its length counts the name's bytes alone.
    std::memcpy(named.sun_path, address.data(), address.size());
    if (abstract) {
        named.sun_path[0] = '\0';
    }
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size() + (abstract ? 0 : 1));
    OwnedFd attempt(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (attempt.Get() < 0) {
        return Try::Refused;
    }
    if (connect(attempt.Get(), reinterpret_cast<const sockaddr*>(&named), length) != 0) {
        return errno == EAGAIN ? Try::QueueFull : Try::Refused;
    }
    // The display's client library reads and writes as on a blocking socket.
    fcntl(attempt.Get(), F_SETFL, fcntl(attempt.Get(), F_GETFL) & ~O_NONBLOCK);
    connection = std::move(attempt);
    return Try::Connected;
}

}  // namespace

OwnedFd::~OwnedFd() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

LocalConnection ConnectLocalWithin(std::initializer_list<std::string> addresses,
                                   std::chrono::steady_clock::time_point deadline) {
    LocalConnection made;
    for (;;) {
        bool queueFull = false;
        for (const std::string& address : addresses) {
            const Try tried = TryConnect(address, made.socket);
            if (tried == Try::Connected) {
                made.outcome = LocalConnection::Outcome::Connected;
                return made;
            }
            queueFull = queueFull || tried == Try::QueueFull;
        }
        if (!queueFull) {
            made.outcome = LocalConnection::Outcome::NotThere;
            return made;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            made.outcome = LocalConnection::Outcome::QueueFull;
            return made;
        }
        // Room in a queue comes with no sign to wait for.
        poll(nullptr, 0, 10);
    }
}

}  // namespace korvelin
