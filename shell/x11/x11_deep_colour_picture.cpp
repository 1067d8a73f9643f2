// A picture of 8 bits a channel put on a screen of 10 bits a channel, through Xlib.
#include "x11/x11_deep_colour_picture.hpp"

#include <SDL.h>
#include <X11/Xutil.h>

#include <bit>

#include "checked.hpp"
#include "sdl_check.hpp"
#include "x11/x11_visual.hpp"

namespace korvelin {
namespace {

constexpr int DeepBits = 10;

// Ten bits in a row: shifted down, the mask is 0x3FF. (No popcount: that is a call into libgcc on x86-64
// machines without the instruction, and a dependency of the package's on a newer libgcc.)
bool IsDeepChannel(unsigned long mask) {
    return mask != 0 && (mask >> std::countr_zero(mask)) == (1UL << DeepBits) - 1;
}

// 8 bits widened to 10 at `mask`'s place: the top two bits repeated below the eight.
std::uint32_t Widened(std::uint32_t channel, unsigned long mask) {
    return ((channel << 2) | (channel >> 6)) << std::countr_zero(mask);
}

}  // namespace

std::unique_ptr<X11DeepColourPicture> X11DeepColourPicture::For(Display* display, Window window) {
    const XWindowAttributes attributes = WindowAttributesOf(display, window);
    const Visual* visual = attributes.visual;
    if (!HoldsChannelsDirectly(visual) || !IsDeepChannel(visual->red_mask) || !IsDeepChannel(visual->green_mask) ||
        !IsDeepChannel(visual->blue_mask)) {
        return nullptr;
    }
    return std::make_unique<X11DeepColourPicture>(display, window, attributes.visual, attributes.depth);
}

X11DeepColourPicture::X11DeepColourPicture(Display* display, Window window, Visual* visual, int depth)
    : target_(display, window, visual, depth) {}

X11DeepColourPicture::~X11DeepColourPicture() { SDL_FreeSurface(picture_); }

SDL_Surface* X11DeepColourPicture::Picture(int width, int height) {
    if (picture_ == nullptr || picture_->w != width || picture_->h != height) {
        SDL_FreeSurface(picture_);
        picture_ = nullptr;
        picture_ = SdlChecked(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888),
                              "SDL_CreateRGBSurfaceWithFormat");
    }
    return picture_;
}

bool X11DeepColourPicture::Present(const SDL_Rect& changed) {
    if (picture_ == nullptr || changed.w <= 0 || changed.h <= 0) {
        return true;
    }
    deep_.resize(static_cast<std::size_t>(changed.w) * static_cast<std::size_t>(changed.h));
    std::uint32_t* out = deep_.data();
    for (int y = changed.y; y < changed.y + changed.h; ++y) {
        const auto* row = static_cast<const std::uint32_t*>(picture_->pixels) +
                          static_cast<std::ptrdiff_t>(y) * (picture_->pitch / 4) + changed.x;
        for (int x = 0; x < changed.w; ++x) {
            const std::uint32_t pixel = row[x];
            *out++ = Widened((pixel >> 16) & 0xFFU, target_.visual->red_mask) |
                     Widened((pixel >> 8) & 0xFFU, target_.visual->green_mask) |
                     Widened(pixel & 0xFFU, target_.visual->blue_mask);
        }
    }
    XImage* image = XCreateImage(target_.display, target_.visual, static_cast<unsigned int>(target_.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(deep_.data()), static_cast<unsigned int>(changed.w),
                                 static_cast<unsigned int>(changed.h), 32, changed.w * 4);
    if (image == nullptr) {
        Raise(ErrorKind::Toolkit, "XCreateImage failed: no memory for the picture's changed part");
    }
    // The pixels are in this machine's byte order; Xlib swaps them for a server of the other.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(target_.display, target_.window, target_.gc, image, 0, 0, changed.x, changed.y,
              static_cast<unsigned int>(changed.w), static_cast<unsigned int>(changed.h));
    // The pixels are ours: XDestroyImage would free them.
    image->data = nullptr;
    XDestroyImage(image);
    // As SDL does after its own picture: the server has taken this one before the next is drawn.
    XSync(target_.display, False);
    return true;
}

}  // namespace korvelin
