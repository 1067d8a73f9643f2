// The backend for any display system SDL drives alike: what SDL itself offers, and no cheap check of input.
#pragma once

#include "backend.hpp"

namespace korvelin {

/// Every pass pumps SDL, the scale is 1, the picture goes through SDL's window surface. The other systems'
/// backends start from this one and replace what their system does better.
class PlainBackend : public Backend {
public:
    /// Whose idea of the buttons SDL's global mouse state is.
    enum class Buttons { Display, SdlOnly };
    /// Where SDL keeps the window surface: in plain memory, or, where it has no such surface (Wayland), in a
    /// texture it scales to the output itself.
    enum class Surface { PlainMemory, ScaledTexture };

    explicit PlainBackend(Buttons buttons = Buttons::SdlOnly, Surface surface = Surface::PlainMemory)
        : buttons_(buttons), surface_(surface) {}

    [[nodiscard]] std::uint32_t WindowFlags() const override;
    [[nodiscard]] bool PlainMemorySurface() const override { return surface_ == Surface::PlainMemory; }
    void Attach(SDL_Window* window) override { window_ = window; }
    [[nodiscard]] double ScreenScale() const override { return 1.0; }
    [[nodiscard]] bool ScaleFitsAlready() const override { return false; }
    [[nodiscard]] double PictureScale(double screenScale) const override { return screenScale; }

    [[nodiscard]] std::uint64_t NowMs() override;
    [[nodiscard]] bool InputMayWait() const override { return true; }
    [[nodiscard]] const bool* InputFlag() const override { return nullptr; }
    [[nodiscard]] bool WatchingInput() const override { return false; }
    void PumpSdl() override;
    int TakeLeadingMoves(const std::function<void(int x, int y)>& /*take*/) override { return 0; }
    void Drained() override {}

    [[nodiscard]] bool KnowsTheButtons() const override { return buttons_ == Buttons::Display; }
    [[nodiscard]] ButtonsOnScreen ButtonsReallyDown() const override;
    void TellSdlOfReleases(std::uint32_t /*released*/) override {}

    [[nodiscard]] FrameBorders Frame() override;
    void ShowWindow() override;
    void PlaceHiddenFrame(int /*x*/, int /*y*/) override {}
    [[nodiscard]] std::optional<std::string> CaptionMissing(const std::string& /*text*/,
                                                            int /*errorWhileSetting*/) const override {
        return std::nullopt;
    }
    void CheckWindow() const override {}

    [[nodiscard]] SDL_Surface* WindowSurface() override;
    [[nodiscard]] bool Present(const SDL_Rect& changed) override;

    void HandOverRunLoop(PassLoop& /*loop*/, PassClock& /*clock*/) override {}

protected:
    [[nodiscard]] SDL_Window* SdlWindow() const { return window_; }

private:
    Buttons buttons_;
    Surface surface_;
    SDL_Window* window_ = nullptr;
    bool screenChecked_ = false;
};

}  // namespace korvelin
