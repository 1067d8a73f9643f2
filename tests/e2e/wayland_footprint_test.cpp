// What the running program costs the machine on Wayland, at scale 1 and at the output scales desktops offer: one
// thread, little memory beyond its pictures, and no graphics driver mapped.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "caption.hpp"
#include "child_process.hpp"
#include "ring_at_rest.hpp"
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

struct FootprintRow {
    const char* name;
    double scale;
};

void PrintTo(const FootprintRow& row, std::ostream* out) { *out << row.name; }

class WaylandFootprint : public ::testing::TestWithParam<FootprintRow> {};

// At an output scale of s the picture and the compositor's two buffers are round(739 s) x round(510 s) pixels of four
// bytes each: beyond what they grow by, the program holds what it holds at scale 1, on its one thread.
TEST_P(WaylandFootprint, OneThreadUnderTwentyFourMebibytesAndThePicturesGrowthAndNoGraphicsDriverMapped) {
    const double scale = GetParam().scale;
    const SwayServer sway(scale);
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
    const long pixels = std::lround(ClientWidth * scale) * std::lround(ClientHeight * scale);
    const long picturesGrowthKiB = 3 * 4 * (pixels - static_cast<long>(ClientWidth) * ClientHeight) / 1024;
    EXPECT_GT(resident, 0);
    EXPECT_LT(resident, 24 * 1024 + picturesGrowthKiB) << "KiB resident";
    std::cout << GetParam().name << ": " << resident << " KiB resident, the pictures " << picturesGrowthKiB
              << " KiB more than at scale 1\n";
    EXPECT_EQ(GraphicsDriversMapped(pid), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, WaylandFootprint,
                         ::testing::Values(FootprintRow{"One", 1}, FootprintRow{"OneAndAQuarter", 1.25},
                                           FootprintRow{"OneAndAHalf", 1.5}, FootprintRow{"OneAndThreeQuarters", 1.75},
                                           FootprintRow{"Two", 2}),
                         [](const ::testing::TestParamInfo<FootprintRow>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace korvelin::e2e
