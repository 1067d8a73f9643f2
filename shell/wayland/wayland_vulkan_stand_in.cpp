// The executable's own vkGetInstanceProcAddr, answering SDL's question about the instance's extensions only.
#include "wayland/wayland_vulkan_stand_in.hpp"

#include <SDL.h>
#include <SDL_vulkan.h>

#include <cstdint>
#include <cstring>

#include "sdl_check.hpp"

namespace {

// Vulkan's own layouts and numbers, of the one structure and results the stand-in uses.
struct ExtensionProperties {
    char extensionName[256];
    std::uint32_t specVersion;
};
constexpr std::int32_t Success = 0;
constexpr std::int32_t Incomplete = 5;

// What a Wayland window needs of an instance, as SDL checks it.
constexpr const char* WaylandSurfaceExtensions[] = {"VK_KHR_surface", "VK_KHR_wayland_surface"};

std::int32_t EnumerateInstanceExtensionProperties(const char* /*layer*/, std::uint32_t* count,
                                                  ExtensionProperties* properties) {
    constexpr auto all = static_cast<std::uint32_t>(std::size(WaylandSurfaceExtensions));
    if (properties == nullptr) {
        *count = all;
        return Success;
    }
    const std::uint32_t given = *count < all ? *count : all;
    for (std::uint32_t index = 0; index < given; ++index) {
        std::memset(&properties[index], 0, sizeof properties[index]);
        std::strncpy(properties[index].extensionName, WaylandSurfaceExtensions[index],
                     sizeof properties[index].extensionName - 1);
        properties[index].specVersion = 1;
    }
    *count = given;
    return given < all ? Incomplete : Success;
}

using VoidFunction = void (*)();

}  // namespace

// Found by SDL in this executable's dynamic symbols (shell/CMakeLists.txt exports it). Any other function is
// one this loader does not have.
extern "C" __attribute__((visibility("default"))) VoidFunction vkGetInstanceProcAddr(void* /*instance*/,
                                                                                     const char* name) {
    if (name != nullptr && std::strcmp(name, "vkEnumerateInstanceExtensionProperties") == 0) {
        return reinterpret_cast<VoidFunction>(&EnumerateInstanceExtensionProperties);
    }
    return nullptr;
}

namespace korvelin {

void LoadVulkanStandIn() {
    // An empty path opens the executable itself, whose vkGetInstanceProcAddr is the one above.
    SdlChecked(SDL_Vulkan_LoadLibrary(""), "SDL_Vulkan_LoadLibrary");
}

}  // namespace korvelin
