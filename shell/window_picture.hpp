// A window's picture that a backend keeps in memory of its own and puts on the screen itself.
#pragma once

struct SDL_Surface;
struct SDL_Rect;

namespace korvelin {

/// Where SDL's window surface will not serve: memory shared with the X server or the compositor, or a picture of
/// 8 bits a channel converted for a screen of 10.
class WindowPicture {
public:
    /// The most pixels a side a picture takes: a window made larger by another client is drawn this far and no
    /// further. Above the largest window the program makes itself (739 x 510 at the largest scale, 8: 5912 x 4080),
    /// and at most 256 MiB a picture, where a window of 32767 x 32767 would take 4 GiB and seconds to fill.
    static constexpr int MostSide = 8192;

    virtual ~WindowPicture() = default;

    /// The picture, `width` x `height` pixels, made anew where that size is new; its pixels stay until the next
    /// resize.
    [[nodiscard]] virtual SDL_Surface* Picture(int width, int height) = 0;
    /// Puts the rectangle `changed` of the picture on the screen; false where the display cannot take it yet,
    /// and the picture is to be presented again later.
    [[nodiscard]] virtual bool Present(const SDL_Rect& changed) = 0;
};

}  // namespace korvelin
