// Tells the pump cheaply whether the display may have events for it, so an idle pass costs nanoseconds.
#pragma once

struct SDL_Window;

namespace korvelin {

/// On X11 and on Wayland the connection to the display raises SIGIO whenever data arrives
/// on it, and a handler notes that; on X11 Xlib's own queue is looked at too, without a
/// system call. In a browser page the browser's listeners put events straight into SDL's
/// queue, so a look at that queue tells. Where the display is none of these, or SIGIO cannot
/// be armed, every pass counts as possibly pending.
class PendingInput {
public:
    explicit PendingInput(SDL_Window* window);
    ~PendingInput();
    PendingInput(const PendingInput&) = delete;
    PendingInput& operator=(const PendingInput&) = delete;

    /// Whether anything may wait: data arrived on the connection since the last Clear,
    /// or Xlib already holds events that it read along with other traffic.
    [[nodiscard]] bool Maybe() const;
    /// Forgets the arrivals so far; called right before the pending events are drained,
    /// so that data arriving during the drain is noted again.
    void Clear();
    /// Called right after the pending events were drained: on Wayland, data the drain left
    /// on the connection counts as arrived, so the next pass drains again.
    void Drained();
    /// Whether the cheap check is in use.
    [[nodiscard]] bool Watching() const { return watched_ != Watched::Nothing; }

    /// While one lives, arrivals raise no signal each; one that came is noted when it ends. SDL
    /// reads the connection for as long as data keeps coming, and a signal for every packet of a
    /// flood of input would slow its reading down to the rate the flood comes at.
    class Held {
    public:
        Held();
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
    };

private:
    enum class Watched { Nothing, X11, Wayland, Page };

    Watched watched_ = Watched::Nothing;
    void* display_ = nullptr;
    int connection_ = -1;
};

}  // namespace korvelin
