// The image sprites of the window: their places in twips, looked up by their 16-bit index.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

#include "checked.hpp"

namespace korvelin {

/// One image sprite. Its place is the top-left corner of its box in client-area twips,
/// kept exactly as handed over (no rounding to pixels).
class Sprite {
public:
    [[nodiscard]] float Left() const { return left_; }
    [[nodiscard]] float Top() const { return top_; }

    /// Moves the sprite, keeping its size; the form the sweep uses (whole-twip top).
    void Move(float left, std::int32_t top) {
        left_ = ToSingle(left);
        top_ = static_cast<float>(top);
    }

    /// Moves the sprite, keeping its size; the form the drag uses (double-precision top).
    void Move(float left, double top) {
        left_ = ToSingle(left);
        top_ = ToSingle(top);
    }

private:
    float left_ = 0.0F;
    float top_ = 0.0F;
};

// Sprites compare bit for bit as plain memory.
static_assert(sizeof(Sprite) == 2 * sizeof(float) && std::is_trivially_copyable_v<Sprite>);

/// A control array of sprites, indexed like the toolkit's: a signed 16-bit index.
/// Sprites are created once and never removed; creation order is stacking order.
class SpriteStore {
public:
    static constexpr std::int16_t Capacity = 14;
    /// Width and height of every sprite, twips: what the pointer hits and what is drawn.
    static constexpr std::int32_t SpriteSize = 480;

    /// Creates the sprite with this index at (left, top), on top of those created before.
    Sprite& Create(std::int16_t index, float left, float top) {
        if (index < 0 || index >= Capacity || exists_[index]) {
            Raise(ErrorKind::Range, "Cannot create sprite " + std::to_string(index));
        }
        exists_[index] = true;
        sprites_[index].Move(left, static_cast<double>(top));
        creation_order_[count_] = index;
        ++count_;
        return sprites_[index];
    }

    /// The sprite with this index; an index with no sprite raises.
    [[nodiscard]] Sprite& operator()(std::int16_t index) {
        Check(index);
        return sprites_[index];
    }
    [[nodiscard]] const Sprite& operator()(std::int16_t index) const {
        Check(index);
        return sprites_[index];
    }

    /// The sprite with a 32-bit index, which is first narrowed to 16 bits.
    [[nodiscard]] Sprite& operator()(std::int32_t index) { return (*this)(NarrowToInt16(index)); }
    [[nodiscard]] const Sprite& operator()(std::int32_t index) const { return (*this)(NarrowToInt16(index)); }

    /// Whether every sprite stands exactly, bit for bit, where other's does.
    [[nodiscard]] bool SamePlacesAs(const SpriteStore& other) const {
        return std::memcmp(sprites_.data(), other.sprites_.data(), sizeof sprites_) == 0;
    }

    /// Indices of the existing sprites, bottom of the stack first.
    [[nodiscard]] std::span<const std::int16_t> CreationOrder() const {
        return {creation_order_.data(), static_cast<std::size_t>(count_)};
    }

private:
    void Check(std::int16_t index) const {
        if (index < 0 || index >= Capacity || !exists_[index]) [[unlikely]] {
            RaiseNoSprite(index);
        }
    }

    [[noreturn, gnu::cold, gnu::noinline]] static void RaiseNoSprite(std::int16_t index) {
        Raise(ErrorKind::Range, "Control array element " + std::to_string(index) + " doesn't exist");
    }

    std::array<Sprite, Capacity> sprites_{};
    std::array<bool, Capacity> exists_{};
    std::array<std::int16_t, Capacity> creation_order_{};
    std::int16_t count_ = 0;
};

}  // namespace korvelin
