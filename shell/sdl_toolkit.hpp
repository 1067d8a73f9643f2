// The toolkit on SDL2: one window built from its description, its sprites, timer and pump.
#pragma once

#include <memory>
#include <string>

#include "shell/interval_timer.hpp"
#include "shell/pointer_router.hpp"
#include "shell/sprite_painter.hpp"
#include "shell/sprites.hpp"
#include "shell/toolkit.hpp"
#include "shell/window_description.hpp"

struct SDL_Window;

namespace korvelin {

class SdlToolkit final : public Toolkit {
public:
    /// Opens the display and builds the window, hidden, with its timer already running.
    /// Raises RuntimeError when no real display can be opened.
    SdlToolkit(const WindowDescription& description, SpriteStore& sprites);
    ~SdlToolkit() override;
    SdlToolkit(const SdlToolkit&) = delete;
    SdlToolkit& operator=(const SdlToolkit&) = delete;

    void Show() override;
    void SetCaption(const std::string& text) override;
    void PumpEvents(FormEvents& form) override;
    [[noreturn]] void EndProgram() override;

private:
    void Close();

    SpriteStore& sprites_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SpritePainter> painter_;
    PointerRouter pointer_;
    IntervalTimer timer1_;
};

}  // namespace korvelin
