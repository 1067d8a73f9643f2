// The program unpacked from the .deb, started as its desktop entry says, shows a window that matches the entry.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sway_session.hpp"
#include "x_session.hpp"
#include "owned_surface.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

const std::string Root = KORVELIN_DEB_ROOT;
const std::string DesktopEntry = Root + "/usr/share/applications/org.korvelin.Korvelin.desktop";
const std::string IconPath = Root + "/usr/share/icons/hicolor/32x32/apps/org.korvelin.Korvelin.png";

// The packaged program as the entry's Exec names it, under the unpacked root; behind KORVELIN_DEB_RUNNER when there
// is one (qemu_run.sh for a cross build's package).
std::vector<std::string> PackagedCommand(const std::string& exec) {
    std::vector<std::string> command;
#ifdef KORVELIN_DEB_RUNNER
    command.emplace_back(KORVELIN_DEB_RUNNER);
#endif
    command.push_back(Root + exec);
    return command;
}

// The value of KEY=value in the entry's [Desktop Entry] group; empty when the key is missing.
std::string EntryValue(const std::string& key) {
    std::ifstream in(DesktopEntry);
    std::string line;
    bool in_group = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            in_group = line == "[Desktop Entry]";
        } else if (in_group && line.starts_with(key + "=")) {
            return line.substr(key.size() + 1);
        }
    }
    return {};
}

// The packaged PNG icon as 0xAARRGGBB words, the way _NET_WM_ICON holds a picture; empty when it does not load.
std::vector<std::uint32_t> PackagedIconArgb() {
    const korvelin::testing::OwnedSurface png(IMG_Load(IconPath.c_str()));
    if (!png) {
        return {};
    }
    const korvelin::testing::OwnedSurface argb(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        return {};
    }
    std::vector<std::uint32_t> words;
    for (int row = 0; row < argb->h; ++row) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                  row * argb->pitch);
        words.insert(words.end(), line, line + argb->w);
    }
    return words;
}

TEST(UnpackedPackage, RunsAsItsDesktopEntrySaysAndClosesWithStatusZero) {
    const std::string exec = EntryValue("Exec");
    const std::string wm_class = EntryValue("StartupWMClass");
    ASSERT_FALSE(exec.empty()) << DesktopEntry << " has no Exec";
    ASSERT_FALSE(wm_class.empty()) << DesktopEntry << " has no StartupWMClass";

    // The entry names the game by the absolute path it has once the package is installed.
    ASSERT_TRUE(exec.starts_with("/usr/games/")) << "Exec=" << exec;

    XServer server;
    Program program(PackagedCommand(exec), &server);
    const Window window = program.WaitForWindow();
    ASSERT_NE(window, None) << "no window showed; stderr:\n" << program.Stderr();

    // Docks match the window to the entry by the class half of WM_CLASS.
    const std::optional<WmClass> window_class = GetWmClass(server.Connection(), window);
    ASSERT_TRUE(window_class.has_value()) << "the window has no WM_CLASS";
    EXPECT_EQ(window_class->name, wm_class);

    // The icon the window carries is the picture the package installs for the entry.
    const std::vector<std::uint32_t> packaged = PackagedIconArgb();
    ASSERT_EQ(packaged.size(), 32u * 32u) << "the packaged icon does not load as 32 x 32: " << IMG_GetError();
    std::vector<Icon> icons;
    WaitUntil(2000ms, [&] {
        icons = NetWmIcons(server.Connection(), window);
        return !icons.empty();
    });
    const auto shown = std::find_if(icons.begin(), icons.end(),
                                    [](const Icon& i) { return i.width == 32 && i.height == 32; });
    ASSERT_NE(shown, icons.end()) << "_NET_WM_ICON holds no 32 x 32 image";
    EXPECT_TRUE(shown->argb == packaged) << "the window icon differs from the packaged PNG";

    ClosePolitely(server.Connection(), window);
    const std::optional<ExitStatus> status = program.WaitForExit(5000ms);
    ASSERT_TRUE(status.has_value()) << "still running after it was asked to close";
    EXPECT_TRUE(status->ExitedWith(0)) << status->Describe() << "; stderr:\n" << program.Stderr();
}

// SDL 2.26 gives a Wayland window no icon of its own: the compositor or dock takes it from the desktop entry that
// the window's app_id names, through the entry's StartupWMClass (GNOME, KDE) or its file name.
TEST(UnpackedPackage, OnWaylandTheWindowsAppIdLeadsToTheDesktopEntryAndItsIcon) {
    const std::string wm_class = EntryValue("StartupWMClass");
    ASSERT_FALSE(wm_class.empty()) << DesktopEntry << " has no StartupWMClass";
    EXPECT_EQ(EntryValue("Icon"), "org.korvelin.Korvelin");
    ASSERT_FALSE(PackagedIconArgb().empty()) << "the entry's icon is not installed where the theme looks";

    SwayServer sway;
    Program program(PackagedCommand(EntryValue("Exec")), sway.DisplayEnvironment(), {});
    std::optional<SwayWindow> window;
    ASSERT_TRUE(WaitUntil(10000ms,
                          [&] {
                              window = sway.FindWindow(program.Pid());
                              return window.has_value() || program.WaitForExit(0ms).has_value();
                          }) &&
                window.has_value())
        << "no window showed; stderr:\n"
        << program.Stderr();
    EXPECT_EQ(window->appId, wm_class);

    sway.Close(program.Pid());
    const std::optional<ExitStatus> status = program.WaitForExit(5000ms);
    ASSERT_TRUE(status.has_value()) << "still running after it was asked to close";
    EXPECT_TRUE(status->ExitedWith(0)) << status->Describe() << "; stderr:\n" << program.Stderr();
}

}  // namespace
}  // namespace korvelin::e2e
