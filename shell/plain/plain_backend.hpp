// The backend for any display system SDL drives alike: what SDL itself offers, and no cheap check of input.
#pragma once

#include "backend.hpp"
#include "window_picture.hpp"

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

    [[nodiscard]] WindowRequest RequestedWindow() const override;
    void Attach(SDL_Window* window) override { window_ = window; }
    [[nodiscard]] ScreenScaling ScreenScale() const override { return {}; }
    [[nodiscard]] double PictureScale(double screenScale) const override { return screenScale; }

    [[nodiscard]] std::uint64_t NowMs() override;
    [[nodiscard]] bool InputMayWait() const override { return true; }
    [[nodiscard]] InputWatch WatchOnInput() const override { return {}; }
    void PumpSdl() override;
    int TakeLeadingMoves(const std::function<void(int x, int y)>& /*take*/) override { return 0; }
    void Drained() override {}

    [[nodiscard]] std::optional<ButtonsOnScreen> ButtonsReallyDown() const override;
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
    /// From now on the picture is `picture`, which the backend keeps, in place of SDL's window surface.
    void DrawInto(WindowPicture& picture) { ownPicture_ = &picture; }

private:
    Buttons buttons_;
    Surface surface_;
    SDL_Window* window_ = nullptr;
    WindowPicture* ownPicture_ = nullptr;
    bool screenChecked_ = false;
};

}  // namespace korvelin
