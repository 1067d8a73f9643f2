// A stand-in for the Vulkan loader, so that SDL makes a plain Wayland window without loading a GL driver.
#pragma once

namespace korvelin {

/// SDL 2.26 makes every Wayland window that is not a Vulkan window an OpenGL one and starts EGL for it, which
/// loads the system's GL driver, its threads and LLVM, though the program draws into shared memory of its own.
/// So the window is made a Vulkan window, and SDL is handed, as its Vulkan loader, this executable itself: it
/// answers only the one question SDL asks before making the window (the instance's extensions) and loads no
/// Vulkan driver. Raises RuntimeError when SDL does not take it.
void LoadVulkanStandIn();

}  // namespace korvelin
