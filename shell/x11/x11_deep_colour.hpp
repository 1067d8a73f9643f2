// The window's picture on a screen of 30 bits of colour, which SDL's window surface cannot take.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;
struct SDL_Rect;

namespace korvelin {

/// Kept in memory at 8 bits a channel, as the program paints every screen, and put on the screen at 10 bits a
/// channel with XPutImage: each channel's 8 bits repeated into 10, so that black and white stay black and white.
class DeepColourPicture {
public:
    /// A picture for `window`, or nothing where its visual does not hold 10 bits of each channel directly.
    [[nodiscard]] static std::unique_ptr<DeepColourPicture> For(Display* display, Window window);

    DeepColourPicture(Display* display, Window window, Visual* visual, int depth);
    ~DeepColourPicture();
    DeepColourPicture(const DeepColourPicture&) = delete;
    DeepColourPicture& operator=(const DeepColourPicture&) = delete;

    /// The picture to paint into, `width` x `height`, made anew when the window's size changes.
    [[nodiscard]] SDL_Surface* Picture(int width, int height);
    /// Puts the rectangle `changed` of the picture on the screen.
    void Present(const SDL_Rect& changed);

private:
    Display* display_;
    Window window_;
    Visual* visual_;
    int depth_;
    GC gc_;
    SDL_Surface* picture_ = nullptr;
    // The changed rectangle in the screen's pixels, kept between presents.
    std::vector<std::uint32_t> deep_;
};

}  // namespace korvelin
