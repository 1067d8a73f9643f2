// The scale of a Wayland window's picture, told from the sizes SDL gives the window in logical and in buffer pixels.
#pragma once

namespace korvelin {

/// How the compositor counts an output's scale.
enum class ScaleCounting {
    /// Any number: a compositor without the fractional-scale protocol, whose scale SDL reads from the output's
    /// logical size.
    Free,
    /// In 120ths, as the fractional-scale protocol (wp_fractional_scale_v1) tells a surface its preferred scale.
    HundredTwentieths,
};

/// Pixels of the window's buffer a logical pixel takes, the buffer being `pixelWidth` x `pixelHeight` for a window
/// of `logicalWidth` x `logicalHeight` logical pixels: 1 where SDL gives no more pixels than logical ones, else
/// the width's ratio; but where the compositor counts in 120ths, the 120th that gives both of SDL's sizes, as SDL
/// rounds them (halfway away from zero), where there is one. A ratio of two rounded sizes is off by up to half a
/// pixel in 739, which moves some places drawn at it a pixel from where the scale itself puts them.
[[nodiscard]] double WaylandPictureScale(int logicalWidth, int logicalHeight, int pixelWidth, int pixelHeight,
                                         ScaleCounting counting);

}  // namespace korvelin
