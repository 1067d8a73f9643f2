// The image sprites of the window: their places in twips, looked up by their 16-bit index.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "checked.hpp"
#include "float_bits.hpp"

namespace korvelin {

/// One image sprite. Its place is the top-left corner of its box in client-area twips,
/// kept exactly as handed over (no rounding to pixels).
class Sprite {
public:
    [[nodiscard]] float Left() const { return left_; }
    [[nodiscard]] float Top() const { return top_; }

private:
    friend class MovableSprite;
    friend class SpriteStore;

    // Takes the new place; true when it differs, bit for bit, from the old one.
    bool Take(float left, float top) {
        const bool changed = FloatBits(left) != FloatBits(left_) || FloatBits(top) != FloatBits(top_);
        left_ = left;
        top_ = top;
        return changed;
    }

    float left_ = 0.0F;
    float top_ = 0.0F;
};

// Sprites compare bit for bit as plain memory.
static_assert(sizeof(Sprite) == 2 * sizeof(float) && std::is_trivially_copyable_v<Sprite>);

/// A sprite of a store looked up for moving: every move that changes its place is counted
/// by the store.
class MovableSprite {
public:
    [[nodiscard]] float Left() const { return sprite_.Left(); }
    [[nodiscard]] float Top() const { return sprite_.Top(); }

    /// Moves the sprite, keeping its size, its top a whole number of twips (the nearest single beyond 2^24,
    /// never out of range): the sweep's move. Inlined: the sweep makes up to fourteen moves in a row.
    [[gnu::always_inline]] void MoveToWholeTop(float left, std::int32_t top) {
        Take(ToSingle(left), static_cast<float>(top));
    }

    /// Moves the sprite, keeping its size, its top rounded to the nearest single; raises when the top is not
    /// finite or does not fit a single: the drag's move.
    void MoveTo(float left, double top) { Take(ToSingle(left), ToSingle(top)); }
    /// A whole top goes through MoveToWholeTop, so that which move is made never hangs on an argument's type.
    void MoveTo(float left, std::int32_t top) = delete;

private:
    friend class SpriteStore;
    MovableSprite(Sprite& sprite, std::uint64_t& changes) : sprite_(sprite), changes_(changes) {}

    void Take(float left, float top) {
        if (sprite_.Take(left, top)) {
            ++changes_;
        }
    }

    Sprite& sprite_;
    std::uint64_t& changes_;
};

/// A control array of sprites, indexed like the toolkit's: a signed 16-bit index.
/// Sprites are created once and never removed; creation order is stacking order.
class SpriteStore {
public:
    static constexpr std::int16_t Capacity = 14;
    /// Width and height of every sprite, twips: what the pointer hits and what is drawn.
    static constexpr std::int32_t SpriteSize = 480;

    SpriteStore() = default;
    SpriteStore(const SpriteStore&) = default;
    /// Taking another store's places is one change of this store's places, whatever its count.
    SpriteStore& operator=(const SpriteStore& other) {
        const std::uint64_t changes = changes_;
        sprites_ = other.sprites_;
        exists_ = other.exists_;
        creation_order_ = other.creation_order_;
        count_ = other.count_;
        changes_ = std::max(changes, other.changes_) + 1;
        return *this;
    }

    /// Creates the sprite with this index at (left, top), on top of those created before.
    void Create(std::int16_t index, float left, float top) {
        if (index < 0 || index >= Capacity || exists_[index]) {
            Raise(ErrorKind::Range, "Cannot create sprite " + std::to_string(index));
        }
        exists_[index] = true;
        static_cast<void>(sprites_[index].Take(ToSingle(left), ToSingle(top)));
        creation_order_[count_] = index;
        ++count_;
        ++changes_;
    }

    /// The sprite with this index, to read or move; an index with no sprite raises.
    [[nodiscard]] MovableSprite operator()(std::int16_t index) {
        Check(index);
        return {sprites_[index], changes_};
    }
    [[nodiscard]] const Sprite& operator()(std::int16_t index) const {
        Check(index);
        return sprites_[index];
    }

    /// The sprite with a 32-bit index, which is first narrowed to 16 bits.
    [[nodiscard]] MovableSprite operator()(std::int32_t index) { return (*this)(NarrowToInt16(index)); }
    [[nodiscard]] const Sprite& operator()(std::int32_t index) const { return (*this)(NarrowToInt16(index)); }

    /// Moves every sprite of a complete store at once, sprite i to (places[2 i], places[2 i + 1]),
    /// counting each that changes place, bit for bit, as a move would: how a sweep that works
    /// on a copy of the places hands them back. Only for a complete store (Complete()), with
    /// finite places: it neither looks sprites up nor checks the places, as MoveTo does.
    void MoveAll(const std::array<float, 2 * Capacity>& places) {
        static_assert(sizeof places == sizeof sprites_);
#if defined(__SSE2__)
        // Two sprites a vector: a sprite stays when both its words are the bits it had. Packed to
        // 16 bits, each sprite's two words make one 32-bit lane, all ones exactly when it stayed;
        // the lanes past the last sprite count as staying.
        static_assert(Capacity == 14);
        auto* sprites = reinterpret_cast<float*>(sprites_.data());
        __m128i same[8];
        for (std::size_t v = 0; v < 7; ++v) {
            const __m128 now = _mm_loadu_ps(&places[4 * v]);
            same[v] = _mm_cmpeq_epi32(_mm_castps_si128(now), _mm_castps_si128(_mm_loadu_ps(sprites + 4 * v)));
            _mm_storeu_ps(sprites + 4 * v, now);
        }
        const __m128i ones = _mm_set1_epi32(-1);
        same[7] = ones;
        __m128i stayed = _mm_setzero_si128();
        for (std::size_t v = 0; v < 8; v += 2) {
            stayed = _mm_sub_epi32(stayed, _mm_cmpeq_epi32(_mm_packs_epi32(same[v], same[v + 1]), ones));
        }
        stayed = _mm_add_epi32(stayed, _mm_shuffle_epi32(stayed, _MM_SHUFFLE(1, 0, 3, 2)));
        stayed = _mm_add_epi32(stayed, _mm_shuffle_epi32(stayed, _MM_SHUFFLE(2, 3, 0, 1)));
        changes_ += static_cast<std::uint64_t>(Capacity + 2 - _mm_cvtsi128_si32(stayed));
#else
        for (std::size_t i = 0; i < sprites_.size(); ++i) {
            std::uint64_t now = 0;
            std::uint64_t then = 0;
            std::memcpy(&now, &places[2 * i], sizeof now);
            std::memcpy(&then, &sprites_[i], sizeof then);
            changes_ += static_cast<std::uint64_t>(now != then);
        }
        std::memcpy(static_cast<void*>(sprites_.data()), places.data(), sizeof places);
#endif
    }

    /// Whether every sprite stands exactly, bit for bit, where other's does.
    [[nodiscard]] bool SamePlacesAs(const SpriteStore& other) const {
        return std::memcmp(sprites_.data(), other.sprites_.data(), sizeof sprites_) == 0;
    }

    /// How many times a sprite has changed place (or the store was assigned) so far: while
    /// this count stays, every place stays bit for bit.
    [[nodiscard]] std::uint64_t Changes() const { return changes_; }

    /// Whether all Capacity sprites exist.
    [[nodiscard]] bool Complete() const { return count_ == Capacity; }

    /// Every sprite by index, for reading many places at once; only meaningful when Complete.
    [[nodiscard]] const std::array<Sprite, Capacity>& All() const { return sprites_; }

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
    std::uint64_t changes_ = 0;
};

}  // namespace korvelin
