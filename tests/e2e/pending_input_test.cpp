// The pump's cheap check on a real display: quiet while nothing comes, set by pointer input that SDL has not read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend_choice.hpp"
#include "sway_session.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {
namespace {

using namespace std::chrono_literals;

// This process as an SDL client of the row's server: its own window, shown, on X11 or on Wayland.
class PendingInputOn : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        std::vector<std::string> environment;
        if (GetParam() == "X11") {
            x11_.emplace();
            environment = {"DISPLAY=" + x11_->DisplayName()};
        } else {
            sway_.emplace();
            environment = sway_->DisplayEnvironment();
        }
        for (const std::string& entry : environment) {
            const auto equals = entry.find('=');
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
        const std::string driver = GetParam() == "X11" ? "x11" : "wayland";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("pending input", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 200, 200,
                                   SDL_WINDOW_SHOWN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        // A Wayland window shows once it has a picture.
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
        ASSERT_EQ(SDL_UpdateWindowSurface(window_), 0) << SDL_GetError();
        FindMiddle();
    }

    void TearDown() override {
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        SDL_Quit();
    }

    // What the pump does on a pass that drains: SDL's pump through the backend, everything SDL has taken,
    // what it left noted.
    static void Drain(Backend& backend) {
        backend.PumpSdl();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        backend.Drained();
    }

    // Where the middle of the window lies on the screen, once the server shows the window.
    void FindMiddle() {
        if (x11_) {
            SDL_GetWindowPosition(window_, &middle_x_, &middle_y_);
        } else {
            std::optional<SwayWindow> window;
            WaitUntil(5000ms, [&] {
                SDL_PumpEvents();
                window = sway_->FindWindow(getpid());
                return window.has_value() && window->client.width > 0;
            });
            ASSERT_TRUE(window.has_value()) << "sway shows no window of this process";
            middle_x_ = window->client.x;
            middle_y_ = window->client.y;
        }
        middle_x_ += 100;
        middle_y_ += 100;
    }

    // The pointer to the middle of the window, from outside the process, as a hand would move it.
    void PointAtWindow() {
        if (x11_) {
            MovePointer(x11_->Connection(), middle_x_, middle_y_);
        } else {
            sway_->Pointer().MoveTo(middle_x_, middle_y_);
        }
    }

    std::optional<XServer> x11_;
    std::optional<SwayServer> sway_;
    SDL_Window* window_ = nullptr;
    int middle_x_ = 0;
    int middle_y_ = 0;
};

TEST_P(PendingInputOn, NothingWaitsOnceSdlHasReadItAndAPointerMoveIsNoticedWithoutSdlsPump) {
    const std::unique_ptr<Backend> backend = ChooseBackend(SDL_GetCurrentVideoDriver());
    ASSERT_NE(backend, nullptr);
    backend->Attach(window_);
    const InputWatch watch = backend->WatchOnInput();
    ASSERT_TRUE(watch.looks) << "the check is not armed on " << GetParam();
    // The passes read the flag with no call: it must say what InputMayWait says.
    ASSERT_NE(watch.flag, nullptr) << "no flag on " << GetParam();

    // The window's start brings its share of traffic; once that is read, the passes find nothing waiting.
    const bool quiet = WaitUntil(5000ms, [&] {
        Drain(*backend);
        std::this_thread::sleep_for(50ms);
        return !backend->InputMayWait();
    });
    ASSERT_TRUE(quiet) << "something seemed to wait all the time";
    EXPECT_FALSE(watch.flag->load()) << "the flag says input waits where InputMayWait says none does";

    if (GetParam() == "X11") {
        // A release put back at the head of Xlib's queue comes with no signal; the next pass must pump all the
        // same, or SDL would not see it before its own pump 2 ms later.
        backend->TellSdlOfReleases(SDL_BUTTON_LMASK);
        EXPECT_TRUE(watch.flag->load()) << "a release put back in Xlib's queue left the flag down";
        ASSERT_TRUE(WaitUntil(5000ms, [&] {
            Drain(*backend);
            return !backend->InputMayWait();
        }));
    }

    PointAtWindow();
    EXPECT_TRUE(WaitUntil(2000ms, [&] { return backend->InputMayWait(); })) << "the pointer move went unnoticed";
    EXPECT_TRUE(watch.flag->load()) << "the pointer move left the flag down";
}

// One executable per server, KORVELIN_SERVER_KIND naming it (X11 or Wayland), so that ctest's labels choose the row.
#define KORVELIN_NAME_OF(kind) #kind
#define KORVELIN_ROW_NAME(kind) KORVELIN_NAME_OF(kind)
INSTANTIATE_TEST_SUITE_P(Servers, PendingInputOn, ::testing::Values(KORVELIN_ROW_NAME(KORVELIN_SERVER_KIND)),
                         [](const ::testing::TestParamInfo<std::string>& row) { return row.param; });

}  // namespace
}  // namespace korvelin::e2e
