// A listening socket that hangs up, says nothing, answers garbage or lets its queue fill.
#include "fake_display_server.hpp"

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace korvelin::e2e {
namespace {

// The address as the socket calls take it, and its length: an abstract name starts with a zero byte and counts
// its own bytes alone.
socklen_t AddressOf(const std::string& address, sockaddr_un& named) {
    named = sockaddr_un{};
    named.sun_family = AF_UNIX;
    const bool abstract = address[0] == '@';
    // Copies at most one byte less than the field holds, so the zero fill above ends a path.
    std::memcpy(named.sun_path, address.data(), std::min(address.size(), sizeof named.sun_path - 1));
    if (abstract) {
        named.sun_path[0] = '\0';
    }
    // "@ab" counts 3 bytes past the offset, its '@' now the zero byte; "/ab" counts 4 with its
    // terminator.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size() + (abstract ? 0 : 1));
}

}  // namespace

// The address must not be empty, as its first character picks the kind. Failure to listen throws
// nothing: the constructor returns with no thread started.
FakeDisplayServer::FakeDisplayServer(const std::string& address, Answer answer, std::string garbage)
    : answer_(answer), garbage_(std::move(garbage)), path_(address[0] == '@' ? "" : address) {
    sockaddr_un named{};
    const socklen_t length = AddressOf(address, named);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A queue of none holds one connection, and refuses the next that would wait.
    const int backlog = answer_ == Answer::QueueFull ? 0 : 4;
    if (listener < 0 || bind(listener, reinterpret_cast<const sockaddr*>(&named), length) != 0 ||
        listen(listener, backlog) != 0) {
        if (listener >= 0) {
            close(listener);
        }
        return;
    }
    listener_ = listener;
    if (answer_ == Answer::QueueFull) {
        filler_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        // Takes the queue's only place. No thread accepts here, so it stays taken until the
        // destructor.
        static_cast<void>(connect(filler_, reinterpret_cast<const sockaddr*>(&named), length));
        return;
    }
    thread_ = std::thread([this] { Serve(); });
}

// The order matters: shutdown wakes a blocked accept4, the join waits for Serve to return, and
// only then are held_ and the listener touched, so held_ needs no lock.
FakeDisplayServer::~FakeDisplayServer() {
    stopping_ = true;
    if (listener_ >= 0) {
        shutdown(listener_, SHUT_RDWR);
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    for (const int fd : held_) {
        close(fd);
    }
    if (filler_ >= 0) {
        close(filler_);
    }
    if (listener_ >= 0) {
        close(listener_);
    }
    if (!path_.empty()) {
        // Closing a socket leaves its file behind; an abstract name has none.
        unlink(path_.c_str());
    }
}

void FakeDisplayServer::Serve() {
    while (!stopping_) {
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            return;
        }
        if (answer_ == Answer::HangUp) {
            close(connection);
            continue;
        }
        if (answer_ == Answer::Garbage) {
            static_cast<void>(write(connection, garbage_.data(), garbage_.size()));
        }
        // Kept open so that the client sees no hang-up while it waits for an answer.
        held_.push_back(connection);
    }
}

// If the folder cannot be made, runtime_ stays empty and no server exists.
FakeCompositor::FakeCompositor(FakeDisplayServer::Answer answer) {
    char folder[] = "/tmp/korvelin-e2e-fake-wayland-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        return;
    }
    runtime_ = folder;
    // A list of characters keeps the zero bytes; a string literal would be cut at the first one.
    const std::string garbage = {0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x08, 0x00};
    server_ = std::make_unique<FakeDisplayServer>(runtime_ + "/wayland-9", answer, garbage);
}

FakeCompositor::~FakeCompositor() {
    // The server goes first: its destructor unlinks the socket, and rmdir removes only an empty
    // folder.
    server_.reset();
    if (!runtime_.empty()) {
        rmdir(runtime_.c_str());
    }
}

std::vector<std::string> FakeCompositor::Environment() const {
    // A client joins the two into the socket's path, so the name must match the one given to the
    // server above.
    return {"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=wayland-9"};
}

}  // namespace korvelin::e2e
