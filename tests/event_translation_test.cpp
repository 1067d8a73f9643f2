// SDL events, made by hand, become the window's handler calls with the right arguments.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "bead_fixture.hpp"
#include "event_translation.hpp"
#include "form_stand_ins.hpp"

namespace korvelin {
namespace {

// Writes down every handler call as one line of text.
class RecordingForm final : public testing::QuietForm {
public:
    // Calls are kept in order of arrival, and most tests compare the whole list, so an extra,
    // missing or reordered call fails them.
    std::vector<std::string> calls;

    // Cancel is left as it came; only the fact of the call is written down.
    void Form_Unload(std::int16_t& /*Cancel*/) override { calls.emplace_back("unload"); }
    void Timer1_Timer() override { calls.emplace_back("tick"); }
    void Image1_MouseDown(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) override {
        Record("down", Index, Button, Shift, X, Y);
    }
    void Image1_MouseMove(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) override {
        Record("move", Index, Button, Shift, X, Y);
    }
    void Image1_MouseUp(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) override {
        Record("up", Index, Button, Shift, X, Y);
    }

private:
    // The casts cut fractions toward zero: an offset of 157.5 twips is written as 157. Expected
    // strings must be worked out the same way.
    void Record(const char* what, std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) {
        calls.push_back(std::string(what) + " " + std::to_string(Index) + " b" + std::to_string(Button) + " s" +
                        std::to_string(Shift) + " " + std::to_string(static_cast<int>(X)) + "," +
                        std::to_string(static_cast<int>(Y)));
    }
};

// Coordinates are screen pixels, as SDL reports them; the type alone tells a press from a release.
// Fields not set here stay zero.
SDL_Event Button(std::uint32_t type, std::uint8_t button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The event's own button mask, motion.state, stays 0. A button number in a recorded move therefore
// comes from the presses sent before it, not from this event.
SDL_Event Motion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event WindowEvent(std::uint8_t what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// Bead 0 at (1500, 1500) lies under bead 1 at (1800, 1500): bead 1 was created later.
// Bead 4 stands alone at (4500, 1500). Pixels are 15 twips.
class TranslationTest : public ::testing::Test {
protected:
    SpriteStore Image1 = testing::FarApartWith({{0, 1500.0F, 1500.0F}, {1, 1800.0F, 1500.0F}, {4, 4500.0F, 1500.0F}});
    // Built from Image1, so it must be declared after it. It remembers the buttons down and the
    // held bead from one Send to the next.
    PointerRouter pointer{Image1};
    RecordingForm form;

    // Tests set this directly or let key events change it; later pointer events take their Shift
    // argument from it.
    std::uint16_t modifiers = KMOD_NONE;

    // Screen pixels per picture pixel along each axis: 1 gives 15 twips a pixel, 2 gives 7.5.
    int pixelScale = 1;

    // Each call passes the same modifiers, pointer and form, so a test's events act as one
    // continuous session and their order matters.
    EventOutcome Send(const SDL_Event& event) { return TranslateEvent(event, modifiers, pointer, form, pixelScale); }
};

TEST_F(TranslationTest, APressGoesToTheTopmostBoxUnderThePointerInTwipsFromItsCorner) {
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 130, 110));  // (1950, 1650): both boxes, bead 1 on top
    // Without this release bead 1 would still be held and would also take the next press, which
    // lies outside its box.
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 110));
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 110, 100));  // (1650, 1500): only bead 0
    EXPECT_EQ(form.calls,
              (std::vector<std::string>{"down 1 b1 s0 150,150", "up 1 b1 s0 150,150", "down 0 b1 s0 150,0"}));
}

// X is 261 * 7.5 = 1957.5, less bead 1's left edge at 1800 gives 157.5, recorded as 157. After the
// move it is 263 * 7.5 - 1800 = 172.5, recorded as 172.
TEST_F(TranslationTest, OnAScreenScaledTwiceAPixelIsSevenAndAHalfTwips) {
    pixelScale = 2;
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 261, 221));  // (1957.5, 1657.5): bead 1 on top
    Send(Motion(263, 222));                                        // two pixels right, one down: 15 and 7.5 twips
    ASSERT_EQ(form.calls.size(), 2U);
    EXPECT_EQ(form.calls[0], "down 1 b1 s0 157,157");
    EXPECT_EQ(form.calls[1], "move 1 b1 s0 172,165");
}

// Buttons are bits: left 1, right 2, middle 4. Shift adds 1, Ctrl 2 and Alt 4, whichever side of
// the keyboard the key is on, so all three together give 7.
TEST_F(TranslationTest, ButtonsAndModifiersBecomeTheHandlersSets) {
    struct Case {
        std::uint8_t sdlButton;
        std::uint16_t modifiers;
        const char* expected;
    };
    for (const Case c : {Case{SDL_BUTTON_LEFT, KMOD_NONE, "down 4 b1 s0 15,15"},
                         Case{SDL_BUTTON_RIGHT, KMOD_LSHIFT, "down 4 b2 s1 15,15"},
                         Case{SDL_BUTTON_MIDDLE, KMOD_RCTRL, "down 4 b4 s2 15,15"},
                         Case{SDL_BUTTON_LEFT, KMOD_LALT | KMOD_RSHIFT | KMOD_LCTRL, "down 4 b1 s7 15,15"}}) {
        // The form and the pointer outlive each case: the calls are cleared here, and the release
        // below leaves no button down for the next one.
        form.calls.clear();
        modifiers = c.modifiers;
        Send(Button(SDL_MOUSEBUTTONDOWN, c.sdlButton, 301, 101));
        Send(Button(SDL_MOUSEBUTTONUP, c.sdlButton, 301, 101));
        ASSERT_EQ(form.calls.size(), 2U);
        EXPECT_EQ(form.calls[0], c.expected);
    }
}

// Offsets stay relative to bead 4's corner and may be negative or larger than its box: -20 * 15 -
// 4500 = -4800 across, 900 * 15 - 1500 = 12000 down.
TEST_F(TranslationTest, TheHoldCapturesMovesAndTheReleaseAlsoOutsideTheWindow) {
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 310, 110));  // bead 4, 150 twips in
    Send(Motion(-20, 900));                                        // off the window, over nothing
    Send(Motion(110, 100));                                        // over bead 0: still bead 4's
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2000, -5));
    EXPECT_EQ(form.calls, (std::vector<std::string>{"down 4 b1 s0 150,150", "move 4 b1 s0 -4800,12000",
                                                    "move 4 b1 s0 -2850,0", "up 4 b1 s0 25500,-1575"}));
}

// The hold lasts until the last button is up. Once the left button is released, the move reports
// the right one, b2, still on bead 4.
TEST_F(TranslationTest, WithTwoButtonsDownReleasingOneReachesTheHeldBeadAndMovesCarryTheOther) {
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 310, 110));
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 500, 500));  // a second button goes to the held bead
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 500, 500));
    Send(Motion(500, 500));
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 500, 500));
    Send(Motion(310, 110));  // no button down: the bead under the pointer, Button 0
    EXPECT_EQ(form.calls,
              (std::vector<std::string>{"down 4 b1 s0 150,150", "down 4 b2 s0 3000,6000", "up 4 b1 s0 3000,6000",
                                        "move 4 b2 s0 3000,6000", "up 4 b2 s0 3000,6000", "move 4 b0 s0 150,150"}));
}

// A press over nothing still counts as a button down, but with no bead held. That is why the move
// across bead 4 isn't delivered to it.
TEST_F(TranslationTest, APressOnTheBackgroundReachesNoBeadAndNeitherDoItsMoves) {
    Send(Motion(600, 400));  // no button, over nothing
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 600, 400));
    Send(Motion(310, 110));  // over bead 4 with the button down
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 310, 110));
    EXPECT_TRUE(form.calls.empty());
    // The release was matched with its press although no bead heard of either.
    EXPECT_EQ(pointer.ButtonsDown(), 0);
}

TEST_F(TranslationTest, ClosingOrQuittingUnloadsAndExposingRepaints) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_CLOSE)), EventOutcome::Handled);
    EXPECT_EQ(Send(quit), EventOutcome::Handled);
    EXPECT_EQ(form.calls, (std::vector<std::string>{"unload", "unload"}));
    // Moving the window leaves its picture as it was, so no repaint is asked for.
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_MOVED)), EventOutcome::Handled);
}

// The modifiers come from the key event's keysym.mod, since SDL's button events carry none. Events
// must be translated in the order they came, or the press would miss the Shift held at that
// moment.
TEST_F(TranslationTest, KeyEventsKeepTheModifiersUpToDateInOrder) {
    SDL_Event shiftDown{};
    shiftDown.type = SDL_KEYDOWN;
    shiftDown.key.keysym.mod = KMOD_LSHIFT;
    SDL_Event shiftUp{};
    shiftUp.type = SDL_KEYUP;
    shiftUp.key.keysym.mod = KMOD_NONE;
    Send(shiftDown);
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 301, 101));
    Send(shiftUp);
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 301, 101));
    EXPECT_EQ(form.calls, (std::vector<std::string>{"down 4 b1 s1 15,15", "up 4 b1 s0 15,15"}));
}

// The extra buttons have no bit in the handlers' set. If one were counted as down, later moves
// would be treated as part of a hold.
TEST_F(TranslationTest, UnknownButtonsAndUnmatchedReleasesReachNoBead) {
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 301, 101));
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_X2, 301, 101));
    // The press of this release came before the window had the pointer.
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 301, 101));
    EXPECT_TRUE(form.calls.empty());
    EXPECT_EQ(pointer.ButtonsDown(), 0);
}

// With nothing held, the bead is looked up afresh for each move, so consecutive moves can go to
// different beads.
TEST_F(TranslationTest, AMoveWithNoButtonGoesToTheTopmostOfOverlappingBeads) {
    Send(Motion(130, 110));  // both boxes; bead 1 was created after bead 0
    Send(Motion(110, 100));  // bead 0 alone
    EXPECT_EQ(form.calls, (std::vector<std::string>{"move 1 b0 s0 150,150", "move 0 b0 s0 150,0"}));
}

TEST_F(TranslationTest, WindowEventsThatUncoverOrResizeRepaint) {
    for (const std::uint8_t what :
         {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN}) {
        // The cast makes a failure print the event's number; a std::uint8_t would be printed as a
        // character.
        EXPECT_EQ(Send(WindowEvent(what)), EventOutcome::Repaint) << static_cast<int>(what);
    }
    // Moved to another screen, whose scale may differ.
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_DISPLAY_CHANGED)), EventOutcome::Rescale);
    // These events are answered by the outcome alone; the form hears nothing of them.
    EXPECT_TRUE(form.calls.empty());
}

}  // namespace
}  // namespace korvelin
