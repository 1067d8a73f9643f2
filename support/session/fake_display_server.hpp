// A socket where a display server would listen, answering every connection wrongly, for the start-up's failures.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace korvelin::e2e {

/// Listens at `address` (a path, or an abstract name where it starts with '@') and answers each connection as
/// `answer` says, on a thread of its own; or, for QueueFull, takes none, its queue filled by a connection of its own.
class FakeDisplayServer {
public:
    enum class Answer { HangUp, Silence, Garbage, QueueFull };

    /// `garbage`: what Garbage writes to each connection, which is then kept open, so that only the bytes can tell
    /// the client that something is wrong.
    FakeDisplayServer(const std::string& address, Answer answer, std::string garbage = {});
    ~FakeDisplayServer();
    FakeDisplayServer(const FakeDisplayServer&) = delete;
    FakeDisplayServer& operator=(const FakeDisplayServer&) = delete;

    /// Whether the address was free and is listened at.
    [[nodiscard]] bool Listening() const { return listener_ >= 0; }

private:
    void Serve();

    Answer answer_;
    std::string garbage_;
    std::string path_;
    int listener_ = -1;
    /// The connection that fills the queue, for QueueFull.
    int filler_ = -1;
    std::vector<int> held_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

/// A compositor's socket, wayland-9, in a runtime folder of its own, answering as a FakeDisplayServer does; Garbage
/// writes a message to the display object of an event it does not have, which the client library names on stderr
/// and takes for a protocol error.
class FakeCompositor {
public:
    explicit FakeCompositor(FakeDisplayServer::Answer answer);
    ~FakeCompositor();
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    [[nodiscard]] bool Listening() const { return server_ && server_->Listening(); }
    /// XDG_RUNTIME_DIR and WAYLAND_DISPLAY, naming it.
    [[nodiscard]] std::vector<std::string> Environment() const;

private:
    std::string runtime_;
    std::unique_ptr<FakeDisplayServer> server_;
};

}  // namespace korvelin::e2e
