// korvelin.exe unpacked from the Windows zip runs under wine with only the DLLs the zip holds, and without one of
// them it does not start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "caption.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string Unpacked = KORVELIN_ZIP_ROOT;
// An empty KORVELIN_WINEPATH leaves wine only the program's own folder and its system DLLs to load from.
const std::vector<std::string> NoBuildDlls = {"KORVELIN_WINEPATH="};

std::vector<std::string> UnderWine(const std::string& exe) { return {KORVELIN_WINE_RUN, exe}; }

TEST(UnpackedZip, RunsWithItsOwnDllsAndClosesThroughTheWindowManagerWithStatusZero) {
    XServer server;
    server.StartWindowManager();
    Program program(UnderWine(Unpacked + "/korvelin.exe"), &server, NoBuildDlls);
    const Window window = program.WaitForWindow();
    ASSERT_NE(window, None) << "no window showed; stderr:\n" << program.Stderr();
    EXPECT_TRUE(
        WaitUntil(3000ms,
                  [&] { return ReadoutCount(NetWmName(server.Connection(), window).value_or("")).has_value(); }))
        << "caption: " << NetWmName(server.Connection(), window).value_or("<none>");

    ASSERT_EQ(CloseThroughWindowManager(server, window), "");
    const std::optional<ExitStatus> status = program.WaitForExit(2000ms);
    ASSERT_TRUE(status.has_value()) << "still running after it was asked to close";
    EXPECT_TRUE(status->ExitedWith(0)) << status->Describe() << "; stderr:\n" << program.Stderr();
}

// Shows that the test above would catch a DLL the zip lacks: with one taken away the program never starts.
TEST(UnpackedZip, WithoutSdl2ImageItDoesNotStart) {
    const fs::path copy = fs::path(KORVELIN_ZIP_SCRATCH) / "without_sdl2_image";
    fs::remove_all(copy);
    fs::copy(Unpacked, copy, fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(copy / "SDL2_image.dll"));

    XServer server;
    Program program(UnderWine((copy / "korvelin.exe").string()), &server, NoBuildDlls);
    // As long as a window may take to show: wine may first restart its session.
    const std::optional<ExitStatus> status = program.WaitForExit(FirstWindowWithin);
    ASSERT_TRUE(status.has_value()) << "still running " << FirstWindowWithin.count()
                                    << " ms after starting without SDL2_image.dll";
    EXPECT_FALSE(status->ExitedWith(0)) << status->Describe();
    EXPECT_EQ(program.WaitForWindow(0ms), None);
}

}  // namespace
}  // namespace korvelin::e2e
