// wl_shm buffers of memfd memory, each reused after its release, on an event queue of the program's own.
#include "wayland/wayland_shared_picture.hpp"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "checked.hpp"
#include "picture_copy.hpp"
#include "sdl_check.hpp"
#include "sdl_rect.hpp"

namespace korvelin {
namespace {

// Two buffers take turns: the compositor reads one while the next is written.
constexpr std::size_t BufferCount = 2;
// XRGB8888, which every compositor takes: a pixel of four bytes, its top byte unused, as SDL's RGB888.
constexpr std::uint32_t PixelBytes = 4;

void OnRelease(void* data, wl_buffer* buffer);
constexpr wl_buffer_listener ReleaseListener{.release = OnRelease};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
    static_cast<WaylandSharedPicture*>(data)->Announce(registry, name, interface);
}
void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}
constexpr wl_registry_listener RegistryListener{.global = OnGlobal, .global_remove = OnGlobalRemove};

void OnRelease(void* data, wl_buffer* buffer) { static_cast<WaylandSharedPicture*>(data)->Released(buffer); }

[[noreturn]] void RaiseShm(const std::string& what) {
    Raise(ErrorKind::Toolkit, "The window's picture cannot be made in shared memory: " + what);
}

}  // namespace

WaylandSharedPicture::WaylandSharedPicture(wl_display* display, wl_surface* surface)
    : display_(display), surface_(surface) {
    queue_ = wl_display_create_queue(display_);
    wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    if (queue_ == nullptr || wrapper_ == nullptr) {
        RaiseShm("no event queue could be made");
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
    registry_ = wl_display_get_registry(wrapper_);
    wl_registry_add_listener(registry_, &RegistryListener, this);
    if (wl_display_roundtrip_queue(display_, queue_) < 0) {
        RaiseShm(std::string("the compositor did not answer (") + std::strerror(errno) + ")");
    }
    if (shm_ == nullptr) {
        RaiseShm("the compositor offers no wl_shm");
    }
}

WaylandSharedPicture::~WaylandSharedPicture() {
    DropBuffers();
    SDL_FreeSurface(picture_);
    if (shm_ != nullptr) {
        wl_shm_destroy(shm_);
    }
    if (registry_ != nullptr) {
        wl_registry_destroy(registry_);
    }
    if (wrapper_ != nullptr) {
        wl_proxy_wrapper_destroy(wrapper_);
    }
    if (queue_ != nullptr) {
        wl_event_queue_destroy(queue_);
    }
}

void WaylandSharedPicture::Announce(wl_registry* registry, std::uint32_t name, const char* interface) {
    if (shm_ == nullptr && std::strcmp(interface, wl_shm_interface.name) == 0) {
        shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    }
    if (std::strcmp(interface, "wp_fractional_scale_manager_v1") == 0) {
        scaleCounting_ = ScaleCounting::HundredTwentieths;
    }
}

SDL_Surface* WaylandSharedPicture::Picture(int width, int height) {
    // A window is never smaller than a pixel, whatever the compositor said of it so far.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (picture_ != nullptr && picture_->w == width && picture_->h == height) {
        return picture_;
    }
    DropBuffers();
    SDL_FreeSurface(picture_);
    picture_ = SdlChecked(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888),
                          "SDL_CreateRGBSurfaceWithFormat");
    MakeBuffers();
    return picture_;
}

void WaylandSharedPicture::MakeBuffers() {
    const auto stride = static_cast<std::int32_t>(picture_->w * PixelBytes);
    const auto bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(picture_->h);
    for (std::size_t index = 0; index < BufferCount; ++index) {
        const int memory = memfd_create("korvelin-picture", MFD_CLOEXEC);
        if (memory < 0 || ftruncate(memory, static_cast<off_t>(bytes)) != 0) {
            const int error = errno;
            if (memory >= 0) {
                close(memory);
            }
            RaiseShm(std::string("no memory for a buffer (") + std::strerror(error) + ")");
        }
        void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
        if (pixels == MAP_FAILED) {
            const int error = errno;
            close(memory);
            RaiseShm(std::string("the buffer cannot be mapped (") + std::strerror(error) + ")");
        }
        wl_shm_pool* pool = wl_shm_create_pool(shm_, memory, static_cast<std::int32_t>(bytes));
        wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, picture_->w, picture_->h, stride,
                                                      WL_SHM_FORMAT_XRGB8888);
        // The buffer keeps the memory; the pool and the descriptor are needed no longer.
        wl_shm_pool_destroy(pool);
        close(memory);
        wl_buffer_add_listener(buffer, &ReleaseListener, this);
        buffers_.push_back(Buffer{buffer, pixels, bytes, false, SDL_Rect{0, 0, picture_->w, picture_->h}});
    }
}

void WaylandSharedPicture::DropBuffers() {
    for (Buffer& buffer : buffers_) {
        wl_buffer_destroy(buffer.buffer);
        munmap(buffer.pixels, buffer.bytes);
    }
    buffers_.clear();
}

void WaylandSharedPicture::Released(wl_buffer* buffer) {
    for (Buffer& held : buffers_) {
        if (held.buffer == buffer) {
            held.busy = false;
        }
    }
}

void WaylandSharedPicture::TakeReleases() { wl_display_dispatch_queue_pending(display_, queue_); }

WaylandSharedPicture::Buffer* WaylandSharedPicture::FreeBuffer() {
    TakeReleases();
    for (Buffer& buffer : buffers_) {
        if (!buffer.busy) {
            return &buffer;
        }
    }
    return nullptr;
}

bool WaylandSharedPicture::Present(const SDL_Rect& changed) {
    // Both buffers still the compositor's (it keeps the one shown until it repaints, which an output asleep never
    // does): nothing waits for it, and the picture goes at a later present.
    Buffer* free = FreeBuffer();
    if (free == nullptr) {
        return false;
    }
    Buffer& target = *free;
    // What this buffer missed while the other was shown, and what changed now.
    const SDL_Rect copied = Union(target.stale, changed);
    CopyRectangle(*picture_, target.pixels, static_cast<std::size_t>(picture_->w) * PixelBytes, copied);
    target.stale = SDL_Rect{0, 0, 0, 0};
    for (Buffer& other : buffers_) {
        if (&other != &target) {
            other.stale = Union(other.stale, changed);
        }
    }
    wl_surface_attach(surface_, target.buffer, 0, 0);
    // Damage in the buffer's own pixels came with version 4 of the surface; before it, all of it is damaged.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
        wl_surface_damage_buffer(surface_, changed.x, changed.y, changed.w, changed.h);
    } else {
        wl_surface_damage(surface_, 0, 0, INT32_MAX, INT32_MAX);
    }
    wl_surface_commit(surface_);
    target.busy = true;
    wl_display_flush(display_);
    return true;
}

}  // namespace korvelin
