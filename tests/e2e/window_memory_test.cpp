// The picture's memory follows the window: a window another client makes huge is drawn only up to the program's
// limit, the caption still ticking, and shrunk back it gives that memory back.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <optional>

#include "child_process.hpp"
#include "korvelin_run.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

// The program at rest takes some 15 MiB; its own pictures at their largest, 8192 pixels a side, 256 MiB each.
constexpr long MostAtRestKiB = 64 * 1024;
constexpr long MostHugeKiB = 640 * 1024;

void ResizeFromOutside(const XServer& server, Window window, int width, int height) {
    XResizeWindow(server.Connection(), window, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    XSync(server.Connection(), False);
}

TEST(WindowMemory, AWindowMadeHugeByAnotherClientIsDrawnWithinALimitAndShrunkBackGivesTheMemoryBack) {
    const XServer server;
    KorvelinRun run(KORVELIN_BINARY, server);
    ASSERT_TRUE(run.Ready()) << "no window; stderr:\n" << run.Process().Stderr();
    ASSERT_TRUE(run.WaitForCatchUp());
    const std::optional<long> before = ResidentKiB(run.Process().Pid());
    ASSERT_TRUE(before.has_value());

    for (const int side : {16384, 32767}) {
        ResizeFromOutside(server, run.WindowId(), side, side);
        // The caption goes on ticking: the picture of the huge window did not take seconds to make or fill.
        EXPECT_TRUE(run.WaitForRenewals(2, 3000ms)) << "the caption stopped at " << side << " pixels a side";
        const std::optional<long> huge = ResidentKiB(run.Process().Pid());
        ASSERT_TRUE(huge.has_value());
        EXPECT_LT(*huge, MostHugeKiB) << side << " pixels a side";

        ResizeFromOutside(server, run.WindowId(), 739, 510);
        ASSERT_TRUE(run.WaitForCatchUp());
        const std::optional<long> after = ResidentKiB(run.Process().Pid());
        ASSERT_TRUE(after.has_value());
        EXPECT_LT(*after, MostAtRestKiB) << "shrunk back from " << side << " pixels a side, it kept " << *after
                                         << " KiB (" << *before << " KiB before)";
    }
}

}  // namespace
}  // namespace korvelin::e2e
