// What the running program costs the machine on Wayland: one thread, little memory, and no graphics driver mapped.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "caption.hpp"
#include "child_process.hpp"
#include "sway_session.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

// The libraries of a GL, EGL, Vulkan or LLVM driver that the process has mapped, one a line. (Debian's SDL links
// libgbm and libwayland-egl themselves, on every display: small libraries that load no driver of their own.)
std::string GraphicsDriversMapped(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    const std::vector<std::string> drivers{"libGL", "libEGL", "libvulkan", "libLLVM",
                                           "/dri/", "mesa",   "lavapipe",  "libgallium"};
    std::string found;
    for (std::string line; std::getline(maps, line);) {
        for (const std::string& driver : drivers) {
            if (line.find(driver) != std::string::npos && found.find(line) == std::string::npos) {
                found += line + "\n";
            }
        }
    }
    return found;
}

TEST(WaylandFootprint, OneThreadUnderTwentyFourMebibytesAndNoGraphicsDriverMapped) {
    const SwayServer sway;
    Program program(KORVELIN_BINARY, sway.DisplayEnvironment(), {});
    // Under way: the window shows and its caption has counted a second at least once.
    const bool counting = WaitUntil(Milliseconds(10000), [&] {
        const std::optional<SwayWindow> window = sway.FindWindow(program.Pid());
        return window.has_value() && window->name != StartCaption;
    });
    ASSERT_TRUE(counting) << "no readout in the caption; stderr:\n" << program.Stderr();
    const pid_t pid = program.Pid();
    EXPECT_EQ(ThreadCount(pid).value_or(0), 1) << "threads of the running program";
    const long resident = ResidentKiB(pid).value_or(0);
    EXPECT_GT(resident, 0);
    EXPECT_LT(resident, 24 * 1024) << "KiB resident";
    EXPECT_EQ(GraphicsDriversMapped(pid), "");
}

}  // namespace
}  // namespace korvelin::e2e
