// What the toolkit asks of the display system it runs on: one implementation a system, each in its own folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace korvelin {

class PassClock;
class PassLoop;

/// The pointer's buttons as the display itself holds them, in SDL's mask, and the pointer's place on the screen.
struct ButtonsOnScreen {
    std::uint32_t down = 0;
    int x = 0;
    int y = 0;
};

/// The borders of a window's frame, the window manager's title bar and edges round the client area, in screen
/// pixels; all zero where there is no frame, or it is not known.
struct FrameBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    /// What the frame adds to the client area's width, and to its height.
    [[nodiscard]] int Width() const { return left + right; }
    [[nodiscard]] int Height() const { return top + bottom; }
};

/// How SDL is to make the window.
struct WindowRequest {
    /// SDL's flags beyond SDL_WINDOW_HIDDEN: sizable or not, high-DPI where SDL scales the buffer itself.
    std::uint32_t flags = 0;
    /// Whether SDL's window surface lives in plain memory. Behind a GL texture it would load a GL driver the
    /// program does not use.
    bool plainMemorySurface = true;
};

/// The desktop's scale for the window.
struct ScreenScaling {
    /// Screen pixels a pixel at 96 dpi takes, for the window's size and the pointer's places: 1 to 8, fractions
    /// kept.
    double scale = 1.0;
    /// Whether that scale keeps the window within its room already. The toolkit then does not fit it to the screen
    /// again: a page sizes its canvas to its viewport before the program starts, and SDL counts a page's room in
    /// CSS pixels, not in the canvas's.
    bool fitsTheRoomAlready = false;
};

/// How InputMayWait looks for waiting input.
struct InputWatch {
    /// Whether it really looks. Where it does not, it answers true on every pass.
    bool looks = false;
    /// The one flag it reads, raised while input may wait, where it reads no more; null otherwise. The passes then
    /// read the flag themselves, with no call.
    const std::atomic<bool>* flag = nullptr;
};

/// One display system under SDL: X11, Wayland, a browser page, Windows, or any other driver of SDL's. The toolkit
/// does everything SDL does alike everywhere; what differs from one system to the next is asked of this.
/// Chosen once, when SDL's video has started (backend_choice.hpp); a failure raises RuntimeError.
class Backend {
public:
    virtual ~Backend() = default;

    /// How the window is to be made; asked before it is.
    [[nodiscard]] virtual WindowRequest RequestedWindow() const = 0;
    /// Takes the new window, before anything else is asked of it: watches its connection for input and for the
    /// connection's loss, and takes the pointer where SDL's own listeners would lose it.
    virtual void Attach(SDL_Window* window) = 0;
    /// The desktop's scale for the window, as the desktop asks.
    [[nodiscard]] virtual ScreenScaling ScreenScale() const = 0;
    /// Pixels of the window's picture a pixel at 96 dpi takes, the window's scale being `screenScale` (the
    /// screen's, or less where the window would not fit): that scale, but where the compositor
    /// counts the window in pixels of its own and takes a picture at the output's scale (Wayland).
    [[nodiscard]] virtual double PictureScale(double screenScale) const = 0;

    /// The time on the passes' clock, whole milliseconds on a monotonic clock: SDL's ticks, or the clock the
    /// platform's own run loop reads, so that a pass and the loop around it share their reads.
    [[nodiscard]] virtual std::uint64_t NowMs() = 0;

    /// Whether input may wait for SDL's pump; cheap, as every pass asks. True on every pass where the system
    /// has no cheap way to tell.
    [[nodiscard]] virtual bool InputMayWait() const = 0;
    /// How InputMayWait looks; asked once, after Attach.
    [[nodiscard]] virtual InputWatch WatchOnInput() const = 0;
    /// Runs SDL's pump, the arrivals so far forgotten first, so that data arriving during the drain is noted again.
    virtual void PumpSdl() = 0;
    /// Before SDL's pump, while SDL's queue holds nothing: gives `take`, in order, the window's place (in its
    /// pixels) of each pointer move that waits at the head of the display's own queue, but the last of the run,
    /// which SDL's pump takes as ever. Where a system has no such queue to look into, gives nothing. Returns the
    /// moves given.
    virtual int TakeLeadingMoves(const std::function<void(int x, int y)>& take) = 0;
    /// After the events the pump brought were handled: data the pump left on the connection counts as arrived.
    virtual void Drained() = 0;

    /// The buttons the display says are down; nothing where the display cannot say which buttons are really
    /// down, since SDL's own idea of them is then the very thing in doubt.
    [[nodiscard]] virtual std::optional<ButtonsOnScreen> ButtonsReallyDown() const = 0;
    /// Puts the releases of `released` (SDL's mask) where SDL's pump will take them as seen, so that SDL's own
    /// button state comes right; where the system lets it.
    virtual void TellSdlOfReleases(std::uint32_t released) = 0;

    /// The borders of the window's frame. Before the window shows, the window manager is asked for the frame it
    /// will give, and the answer is the display's own where it has one: SDL3 reads it only in some states.
    [[nodiscard]] virtual FrameBorders Frame() = 0;
    /// Before the window shows, where SDL was just asked to put the client area at its place: puts the frame's
    /// top-left corner at (x, y) on the screen, where the display lets a hidden window be placed (SDL3 moves one
    /// only once it has shown, and so makes it jump).
    virtual void PlaceHiddenFrame(int x, int y) = 0;
    /// Shows the window, which SDL made hidden; raises RuntimeError where another program destroyed it first.
    virtual void ShowWindow() = 0;
    /// Nothing where the title bar really shows `text`, which SDL was just asked to put there; where it does not,
    /// the cause in a few words, or empty where the display gives none. `errorWhileSetting` is errno as SDL left it.
    [[nodiscard]] virtual std::optional<std::string> CaptionMissing(const std::string& text,
                                                                    int errorWhileSetting) const = 0;
    /// Raises RuntimeError, in the program's words, once the display has said that the window is gone.
    virtual void CheckWindow() const = 0;

    /// The window's picture, to paint into; made anew after a resize, so asked for before each paint.
    [[nodiscard]] virtual SDL_Surface* WindowSurface() = 0;
    /// Puts the rectangle `changed` of the window's picture on the screen; false where the display cannot take
    /// it yet (the compositor still holds every buffer), and the picture is to be presented again later.
    [[nodiscard]] virtual bool Present(const SDL_Rect& changed) = 0;

    /// Where the platform cannot let the run loop spin (a browser page must get its thread back), runs the
    /// loop's passes from the platform's own callbacks and never returns; elsewhere returns at once, and the
    /// caller runs the loop itself. `clock` is the passes' clock, which reads NowMs and is told when the platform
    /// held the passes up.
    virtual void HandOverRunLoop(PassLoop& loop, PassClock& clock) = 0;
};

}  // namespace korvelin
