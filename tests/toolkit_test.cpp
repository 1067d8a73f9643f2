// The SDL toolkit on SDL's dummy video driver: presents only on change, and the timer's tick.
#include <cstdint>

#include <SDL.h>
#include <gtest/gtest.h>

#include "bead_fixture.hpp"
#include "environment.hpp"
#include "form_stand_ins.hpp"
#include "sweep.hpp"
#include "form1_description.hpp"
#include "sdl_toolkit.hpp"
#include "window_description.hpp"

namespace korvelin {
namespace {

class CountingForm final : public testing::QuietForm {
public:
    int ticks = 0;
    int unloads = 0;
    void Form_Unload(std::int16_t& /*Cancel*/) override { ++unloads; }
    void Timer1_Timer() override { ++ticks; }
};

class DummyToolkitTest : public ::testing::Test {
protected:
    // The dummy driver is allowed only because it is asked for by name.
    void SetUp() override { testing::SetEnvironment("SDL_VIDEODRIVER", "dummy"); }
    void TearDown() override { testing::UnsetEnvironment("SDL_VIDEODRIVER"); }

    // Pumps until the clock reads at least end, ms.
    static void PumpUntil(SdlToolkit& toolkit, FormEvents& form, std::uint64_t end) {
        while (SDL_GetTicks64() < end) {
            toolkit.PumpEvents(form);
        }
    }

    // Pumps for at least ms milliseconds: long enough for the painter's look, which waits out its refresh interval
    // after a present, to find nothing to show.
    static void PumpFor(SdlToolkit& toolkit, FormEvents& form, std::uint64_t ms) {
        PumpUntil(toolkit, form, SDL_GetTicks64() + ms);
    }

    // Pumps until the toolkit has presented `presents` frames since it was built, for a second at most; answers
    // whether they came. A second is a deadline, not the time a present takes.
    static bool PumpUntilPresents(SdlToolkit& toolkit, FormEvents& form, std::uint64_t presents) {
        const std::uint64_t deadline = SDL_GetTicks64() + 1000;
        while (toolkit.Presents() < presents && SDL_GetTicks64() < deadline) {
            toolkit.PumpEvents(form);
        }
        return toolkit.Presents() >= presents;
    }
};

TEST_F(DummyToolkitTest, NothingIsPresentedAtRestAndOneFrameAfterAMove) {
    SpriteStore Image1 = testing::StartingRing();
    for (int sweep = 0; sweep < 300; ++sweep) {
        MoveObjects(Image1, NoBead);
    }
    SdlToolkit toolkit(Form1Description(), Image1);
    CountingForm form;
    toolkit.Show();
    PumpFor(toolkit, form, 50);
    const std::uint64_t settled = toolkit.Presents();
    PumpFor(toolkit, form, 200);
    EXPECT_EQ(toolkit.Presents(), settled);

    Image1(std::int32_t{3}).MoveToWholeTop(3000.0F, 3000);
    ASSERT_TRUE(PumpUntilPresents(toolkit, form, settled + 1)) << "no frame after the move";
    PumpFor(toolkit, form, 50);
    EXPECT_EQ(toolkit.Presents(), settled + 1);
}

TEST_F(DummyToolkitTest, AMoveWithinAPixelPresentsNothingAndOneToTheNextPixelPresentsAFrame) {
    SpriteStore Image1 = testing::StartingRing();
    Image1(std::int32_t{3}).MoveToWholeTop(3000.0F, 3000);
    SdlToolkit toolkit(Form1Description(), Image1);
    CountingForm form;
    toolkit.Show();
    PumpFor(toolkit, form, 50);
    const std::uint64_t settled = toolkit.Presents();
    // 3000 and 3007 twips are both pixel 200; 3008 is pixel 201.
    ASSERT_EQ(PixelsOf(3007.0F), PixelsOf(3000.0F));
    ASSERT_EQ(PixelsOf(3008.0F), PixelsOf(3000.0F) + 1);
    for (const float within : {3007.0F, 3001.0F, 3006.5F}) {
        Image1(std::int32_t{3}).MoveToWholeTop(within, 3000);
        PumpFor(toolkit, form, 50);
    }
    EXPECT_EQ(toolkit.Presents(), settled);
    Image1(std::int32_t{3}).MoveToWholeTop(3008.0F, 3000);
    ASSERT_TRUE(PumpUntilPresents(toolkit, form, settled + 1)) << "no frame after the move to the next pixel";
    PumpFor(toolkit, form, 50);
    EXPECT_EQ(toolkit.Presents(), settled + 1);
}

TEST_F(DummyToolkitTest, TheTimerTicksOnceASecondFromInsideThePump) {
    SpriteStore Image1 = testing::StartingRing();
    SdlToolkit toolkit(Form1Description(), Image1);
    // The timer started with the window; its ticks fall due 1000 and 2000 ms after this.
    const std::uint64_t built = SDL_GetTicks64();
    CountingForm form;
    toolkit.Show();
    PumpUntil(toolkit, form, built + 300);
    EXPECT_EQ(form.ticks, 0);
    PumpUntil(toolkit, form, built + 2500);
    EXPECT_EQ(form.ticks, 2);
}

TEST_F(DummyToolkitTest, AQuitEventUnloadsTheWindow) {
    SpriteStore Image1 = testing::StartingRing();
    SdlToolkit toolkit(Form1Description(), Image1);
    CountingForm form;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    PumpFor(toolkit, form, 10);
    EXPECT_EQ(form.unloads, 1);
}

}  // namespace
}  // namespace korvelin
