// The window's picture in shared memory of the program's own, handed to the compositor a changed rectangle at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL_rect.h>

#include "wayland/wayland_picture_scale.hpp"
#include "window_picture.hpp"

struct SDL_Surface;
struct wl_buffer;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_surface;

namespace korvelin {

/// The picture is painted into plain memory, and each present copies what changed into a wl_shm buffer the
/// compositor is done with, which is then attached to the window's surface with only that rectangle damaged.
/// Two buffers take turns; one is written again only once the compositor has released it. Everything of its
/// own goes through an event queue of its own, so that SDL's dispatching of the display's events never runs
/// its listeners, and SDL's never run here. Its look at the compositor's globals also tells whether the compositor
/// counts scales in the fractional-scale protocol's 120ths; SDL binds that protocol for the window's surface itself
/// where it knows it (a surface takes one such object), so this binds nothing of it.
class WaylandSharedPicture final : public WindowPicture {
public:
    /// Binds wl_shm on the connection SDL opened. Raises RuntimeError when the compositor has none.
    WaylandSharedPicture(wl_display* display, wl_surface* surface);
    ~WaylandSharedPicture() override;
    WaylandSharedPicture(const WaylandSharedPicture&) = delete;
    WaylandSharedPicture& operator=(const WaylandSharedPicture&) = delete;

    /// The picture at `width` x `height` pixels, made anew (all of it to paint) when the size changed.
    [[nodiscard]] SDL_Surface* Picture(int width, int height) override;
    /// Puts `changed` of the picture on the screen; false, with nothing sent, while the compositor holds both
    /// buffers.
    [[nodiscard]] bool Present(const SDL_Rect& changed) override;
    /// Runs the listeners of the events SDL's pump read for this queue: the compositor's releases.
    void TakeReleases();
    /// Free, or in 120ths where the compositor offers the fractional-scale protocol.
    [[nodiscard]] ScaleCounting CompositorScales() const { return scaleCounting_; }

    /// Called by a buffer's release listener.
    void Released(wl_buffer* buffer);
    /// Called by the registry listener.
    void Announce(wl_registry* registry, std::uint32_t name, const char* interface);

private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        void* pixels = nullptr;
        std::size_t bytes = 0;
        bool busy = false;
        /// What of the picture this buffer has not had since it was last written.
        SDL_Rect stale{};
    };

    void MakeBuffers();
    void DropBuffers();
    /// A buffer the compositor has released, or null.
    Buffer* FreeBuffer();

    wl_display* display_;
    wl_surface* surface_;
    wl_event_queue* queue_ = nullptr;
    wl_display* wrapper_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_shm* shm_ = nullptr;
    ScaleCounting scaleCounting_ = ScaleCounting::Free;
    SDL_Surface* picture_ = nullptr;
    std::vector<Buffer> buffers_;
};

}  // namespace korvelin
