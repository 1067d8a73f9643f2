// The window's picture on a screen of 30 bits of colour, which SDL's window surface cannot take.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "window_picture.hpp"
#include "x11/x11_visual.hpp"

namespace korvelin {

/// Kept in memory at 8 bits a channel, as the program paints every screen, and put on the screen at 10 bits a
/// channel with XPutImage: each channel's 8 bits repeated into 10, so that black and white stay black and white.
class X11DeepColourPicture final : public WindowPicture {
public:
    /// A picture for `window`, or nothing where its visual does not hold 10 bits of each channel directly.
    [[nodiscard]] static std::unique_ptr<X11DeepColourPicture> For(Display* display, Window window);

    X11DeepColourPicture(Display* display, Window window, Visual* visual, int depth);
    ~X11DeepColourPicture() override;
    X11DeepColourPicture(const X11DeepColourPicture&) = delete;
    X11DeepColourPicture& operator=(const X11DeepColourPicture&) = delete;

    /// The picture to paint into, `width` x `height`, made anew when the window's size changes.
    [[nodiscard]] SDL_Surface* Picture(int width, int height) override;
    /// Puts the rectangle `changed` of the picture on the screen; XPutImage takes it at once.
    [[nodiscard]] bool Present(const SDL_Rect& changed) override;

private:
    X11PictureTarget target_;
    SDL_Surface* picture_ = nullptr;
    // The changed rectangle in the screen's pixels, kept between presents.
    std::vector<std::uint32_t> deep_;
};

}  // namespace korvelin
