// A window's picture that a backend keeps in memory of its own and puts on the screen itself.
#pragma once

struct SDL_Surface;
struct SDL_Rect;

namespace korvelin {

/// Where SDL's window surface will not serve: memory shared with the X server or the compositor, or a picture of
/// 8 bits a channel converted for a screen of 10.
class WindowPicture {
public:
    virtual ~WindowPicture() = default;

    /// The picture, `width` x `height` pixels, made anew where that size is new; its pixels stay until the next
    /// resize.
    [[nodiscard]] virtual SDL_Surface* Picture(int width, int height) = 0;
    /// Puts the rectangle `changed` of the picture on the screen; false where the display cannot take it yet,
    /// and the picture is to be presented again later.
    [[nodiscard]] virtual bool Present(const SDL_Rect& changed) = 0;
};

}  // namespace korvelin
