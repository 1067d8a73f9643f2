// Pointer capture and hit testing over the stacked sprites.
#include "pointer_router.hpp"

#include <span>

#include "checked.hpp"

namespace korvelin {

void PointerRouter::Press(std::int16_t button, std::int16_t shift, double x, double y, FormEvents& form) {
    if (buttonsDown_ == 0) {
        captured_ = TopmostAt(x, y);
    }
    buttonsDown_ = static_cast<std::int16_t>(buttonsDown_ | button);
    if (captured_ != NoSprite) {
        form.Image1_MouseDown(captured_, button, shift, RelativeX(captured_, x), RelativeY(captured_, y));
    }
}

void PointerRouter::Release(std::int16_t button, std::int16_t shift, double x, double y, FormEvents& form) {
    // A release whose press came before the window had the pointer belongs to no hold.
    if ((buttonsDown_ & button) == 0) {
        return;
    }
    buttonsDown_ = static_cast<std::int16_t>(buttonsDown_ & ~button);
    const std::int16_t target = captured_;
    if (buttonsDown_ == 0) {
        captured_ = NoSprite;
    }
    if (target != NoSprite) {
        form.Image1_MouseUp(target, button, shift, RelativeX(target, x), RelativeY(target, y));
    }
}

void PointerRouter::Motion(std::int16_t shift, double x, double y, FormEvents& form) {
    const std::int16_t target = buttonsDown_ != 0 ? captured_ : TopmostAt(x, y);
    if (target != NoSprite) {
        form.Image1_MouseMove(target, buttonsDown_, shift, RelativeX(target, x), RelativeY(target, y));
    }
}

std::int16_t PointerRouter::TopmostAt(double x, double y) const {
    // Topmost first. Reverse iterators rather than std::views::reverse, which clang 14
    // cannot compile against libstdc++ 12 (the fuzz build uses clang).
    const std::span<const std::int16_t> order = Image1_.CreationOrder();
    for (auto at = order.rbegin(); at != order.rend(); ++at) {
        const std::int16_t index = *at;
        const Sprite& sprite = Image1_(index);
        const double left = sprite.Left();
        const double top = sprite.Top();
        if (x >= left && x < left + SpriteStore::SpriteSize && y >= top && y < top + SpriteStore::SpriteSize) {
            return index;
        }
    }
    return NoSprite;
}

float PointerRouter::RelativeX(std::int16_t index, double x) const {
    return ToSingle(x - static_cast<double>(Image1_(index).Left()));
}

float PointerRouter::RelativeY(std::int16_t index, double y) const {
    return ToSingle(y - static_cast<double>(Image1_(index).Top()));
}

}  // namespace korvelin
