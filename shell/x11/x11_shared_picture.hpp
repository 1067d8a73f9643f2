// The window's picture in memory shared with the X server, put on the screen without waiting for the server.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <memory>

#include "window_picture.hpp"
#include "x11/x11_visual.hpp"

namespace korvelin {

/// SDL's window surface syncs with the server after every put: under a flood of input the answer queues behind
/// the events the server has for the program, and the pass waits (10 ms, and seconds when the program fell
/// behind). This picture is painted in memory of the program's own, and a present copies the changed rectangle
/// into a shared-memory segment the server reads itself; a put is sent with its completion asked for, and the
/// next present waits for that completion, which Xlib sees as it reads the connection, whoever reads it: no round
/// trip, no more than one put in the server's hands, and the segment written only while none is.
class X11SharedPicture final : public WindowPicture {
public:
    /// A picture for `window`, or nothing where the server has no MIT-SHM, cannot attach a segment of this
    /// process's (another machine's server) or the window's visual does not hold 8 bits of each channel directly in
    /// 32-bit pixels, in which case SDL's window surface serves as before.
    [[nodiscard]] static std::unique_ptr<X11SharedPicture> For(Display* display, Window window);

    X11SharedPicture(Display* display, Window window, Visual* visual, int depth);
    ~X11SharedPicture() override;
    X11SharedPicture(const X11SharedPicture&) = delete;
    X11SharedPicture& operator=(const X11SharedPicture&) = delete;

    /// The picture to paint into, `width` x `height`, made anew (with its segment) when the window's size
    /// changes. Raises RuntimeError where no segment of that size can be made or attached.
    [[nodiscard]] SDL_Surface* Picture(int width, int height) override;
    /// Copies the rectangle `changed` of the picture into the segment and puts it on the screen; false while the
    /// last put is not yet complete, and the picture is then to be presented again later.
    [[nodiscard]] bool Present(const SDL_Rect& changed) override;

private:
    /// Makes, maps and attaches a segment for `width` x `height`; false where the server cannot attach it.
    bool Attach(int width, int height);
    /// Detaches and unmaps the segment, where there is one.
    void Detach();

    X11PictureTarget target_;
    XShmSegmentInfo segment_{};
    XImage* image_ = nullptr;
    SDL_Surface* picture_ = nullptr;
    /// The server's answer to the last attach of a segment: Success, or the error code of its failure.
    int attachFailure_ = Success;
};

}  // namespace korvelin
