// The window's picture in a shared-memory segment, put with MIT-SHM and its completion noted as Xlib reads it.
#include "x11/x11_shared_picture.hpp"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <SDL.h>
#include <X11/Xutil.h>

// Xlib's hook for converting an extension's event off the wire: the only place that sees every completion.
#include <X11/Xlibint.h>
#undef min
#undef max
// X_ShmAttach, the request a failed attach names; the protocol's types come with Xlibint.h.
#include <X11/extensions/shmproto.h>

#include <bit>
#include <cstddef>
#include <string>

#include "checked.hpp"
#include "picture_copy.hpp"
#include "sdl_check.hpp"
#include "x11/x11_request_failure.hpp"
#include "x11/x11_visual.hpp"

namespace korvelin {
namespace {

// The program has one window, and so one picture: the state Xlib's hooks reach, which take no argument of ours.
// The completion event's number on the display, and Xlib's converter of it (MIT-SHM's own) that ours wraps.
int completionType = -1;
Bool (*shmWireToEvent)(Display*, XEvent*, xEvent*) = nullptr;
// Whether a put was sent whose completion the server has not yet sent back.
bool putInFlight = false;

// Called by Xlib for each completion it reads off the connection, whoever reads it. The event goes no further:
// SDL makes nothing of it, and in Xlib's queue it would only cut a run of moves.
extern "C" Bool NoteCompletion(Display* display, XEvent* event, xEvent* wire) {
    const Bool converted = shmWireToEvent(display, event, wire);
    putInFlight = false;
    return converted == True ? False : converted;
}

// MIT-SHM's major opcode, which a failed attach names.
int shmOpcode = 0;

// Each channel's 8 bits at its place in 24-bit pixels, as the picture SDL paints holds them.
bool IsEightBitsAChannel(const Visual* visual, int depth) {
    return HoldsChannelsDirectly(visual) && depth == 24 && visual->red_mask == 0xFF0000 &&
           visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

}  // namespace

std::unique_ptr<X11SharedPicture> X11SharedPicture::For(Display* display, Window window) {
    const XWindowAttributes attributes = WindowAttributesOf(display, window);
    // The query also has Xlib load MIT-SHM's converters for the display, which the completion's hook wraps.
    int firstEvent = 0;
    int firstError = 0;
    if (XShmQueryExtension(display) != True || !IsEightBitsAChannel(attributes.visual, attributes.depth) ||
        XQueryExtension(display, "MIT-SHM", &shmOpcode, &firstEvent, &firstError) != True) {
        return nullptr;
    }
    auto picture = std::make_unique<X11SharedPicture>(display, window, attributes.visual, attributes.depth);
    if (!picture->Attach(attributes.width, attributes.height)) {
        return nullptr;
    }
    completionType = XShmGetEventBase(display) + ShmCompletion;
    shmWireToEvent = XESetWireToEvent(display, completionType, NoteCompletion);
    return picture;
}

X11SharedPicture::X11SharedPicture(Display* display, Window window, Visual* visual, int depth)
    : target_(display, window, visual, depth) {}

X11SharedPicture::~X11SharedPicture() {
    Detach();
    if (shmWireToEvent != nullptr) {
        XESetWireToEvent(target_.display, completionType, shmWireToEvent);
        shmWireToEvent = nullptr;
    }
    putInFlight = false;
}

bool X11SharedPicture::Attach(int width, int height) {
    image_ = XShmCreateImage(target_.display, target_.visual, static_cast<unsigned int>(target_.depth), ZPixmap,
                             nullptr, &segment_, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    if (image_ == nullptr) {
        Raise(ErrorKind::Toolkit, "XShmCreateImage failed: no memory for the window's picture");
    }
    const bool nativeOrder = image_->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    if (image_->bits_per_pixel != 32 || !nativeOrder) {
        XDestroyImage(image_);
        image_ = nullptr;
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height);
    segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment_.shmid < 0) {
        XDestroyImage(image_);
        image_ = nullptr;
        Raise(ErrorKind::Toolkit, "shmget failed: no shared memory segment of " + std::to_string(bytes) +
                                      " bytes for the window's picture");
    }
    segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    // Marked for removal at once: the segment goes when the last of the two processes detaches it, whatever ends
    // either.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    if (segment_.shmaddr == reinterpret_cast<char*>(-1)) {
        segment_.shmaddr = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
        Raise(ErrorKind::Toolkit, "shmat failed: the window's picture cannot be mapped");
    }
    image_->data = segment_.shmaddr;
    segment_.readOnly = True;
    attachFailure_ = FailureOfRequests(target_.display, shmOpcode, X_ShmAttach,
                                       [&] { XShmAttach(target_.display, &segment_); });
    if (attachFailure_ != Success) {
        // The server cannot reach this process's memory (it runs on another machine): SDL's surface serves.
        shmdt(segment_.shmaddr);
        segment_.shmaddr = nullptr;
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
        return false;
    }
    // Painted in memory of the program's own: the segment is written only while no put is in the server's hands.
    picture_ = SdlChecked(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888),
                          "SDL_CreateRGBSurfaceWithFormat");
    return true;
}

void X11SharedPicture::Detach() {
    SDL_FreeSurface(picture_);
    picture_ = nullptr;
    if (image_ == nullptr) {
        return;
    }
    // The server detaches after any put still in its hands; the segment, already marked for removal, stays until
    // then.
    XShmDetach(target_.display, &segment_);
    XFlush(target_.display);
    shmdt(segment_.shmaddr);
    segment_.shmaddr = nullptr;
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
}

SDL_Surface* X11SharedPicture::Picture(int width, int height) {
    // A window is never narrower than a pixel; X has no image of none.
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    if (picture_ == nullptr || picture_->w != width || picture_->h != height) {
        Detach();
        if (!Attach(width, height)) {
            Raise(ErrorKind::Toolkit,
                  "XShmAttach failed: the X server would not attach the window's new picture "
                  "(error code " +
                      std::to_string(attachFailure_) + ")");
        }
    }
    return picture_;
}

bool X11SharedPicture::Present(const SDL_Rect& changed) {
    if (putInFlight) {
        return false;
    }
    SDL_Rect put{};
    if (picture_ == nullptr) {
        return true;
    }
    const SDL_Rect whole{0, 0, picture_->w, picture_->h};
    if (SDL_IntersectRect(&changed, &whole, &put) != SDL_TRUE) {
        return true;
    }
    CopyRectangle(*picture_, image_->data, static_cast<std::size_t>(image_->bytes_per_line), put);
    XShmPutImage(target_.display, target_.window, target_.gc, image_, put.x, put.y, put.x, put.y,
                 static_cast<unsigned int>(put.w), static_cast<unsigned int>(put.h), True);
    putInFlight = true;
    // Sent now, not when Xlib's buffer next fills; the completion comes back as an event, which no one waits for.
    XFlush(target_.display);
    return true;
}

}  // namespace korvelin
