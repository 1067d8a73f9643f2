// Routes pointer input to the sprite handlers: hit test by stacking, and capture while a button is down.
#pragma once

#include <cstdint>

#include "sprites.hpp"
#include "toolkit.hpp"

namespace korvelin {

/// Pointer positions come in client-area twips; handlers get them relative to the sprite.
class PointerRouter {
public:
    explicit PointerRouter(const SpriteStore& Image1) : Image1_(Image1) {}

    /// A button went down. The first of a hold goes to the topmost sprite under the
    /// pointer and captures it; a further button goes to the captured sprite.
    void Press(std::int16_t button, std::int16_t shift, double x, double y, FormEvents& form);
    /// A button went up: the captured sprite hears it; the capture ends with the last button.
    void Release(std::int16_t button, std::int16_t shift, double x, double y, FormEvents& form);
    /// The pointer moved: to the captured sprite with the buttons down, or with no
    /// button down to the topmost sprite under the pointer with Button 0.
    void Motion(std::int16_t shift, double x, double y, FormEvents& form);

    [[nodiscard]] std::int16_t ButtonsDown() const { return buttonsDown_; }

private:
    static constexpr std::int16_t NoSprite = -1;

    [[nodiscard]] std::int16_t TopmostAt(double x, double y) const;
    [[nodiscard]] float RelativeX(std::int16_t index, double x) const;
    [[nodiscard]] float RelativeY(std::int16_t index, double y) const;

    const SpriteStore& Image1_;
    std::int16_t buttonsDown_ = 0;
    /// The sprite the hold belongs to; NoSprite for a press on the bare background.
    std::int16_t captured_ = NoSprite;
};

}  // namespace korvelin
