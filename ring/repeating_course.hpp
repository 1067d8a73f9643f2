// The memory of a course of sweeps that comes back to places it had: its next places replayed while it repeats.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "sprites.hpp"

namespace korvelin {

/// A sweep depends on the places and the hold alone, so a course that comes back, bit for bit,
/// to places it had with the same hold repeats from there for as long as nothing else moves a
/// sprite. The memory keeps the places of up to LongestPeriod sweeps in a row, from a first
/// place it holds for comparison; when a sweep leaves that first place again, the places in
/// between are one period of the course, and each further sweep from the place it remembers
/// next in the period is the place after it, taken from memory. Any other place (a drag's
/// move, a press, a release, a different store) drops the period and the course is recorded
/// afresh. Holds that settle into a period longer than LongestPeriod are worked out every sweep.
class RepeatingCourse {
public:
    static constexpr std::int32_t LongestPeriod = 32;
    using Places = std::array<float, 2 * SpriteStore::Capacity>;

    /// When Image1's places, with this hold, are where the period remembered has them now: moves
    /// the sprites to the places after them, as the sweep would, and returns true. Otherwise
    /// returns false and leaves the sprites as they are.
    [[nodiscard]] bool Replay(SpriteStore& Image1, std::int32_t hold) {
        if (period_ == 0 || hold != hold_ || !Image1.Complete() || !Holds(Image1, At(at_))) {
            return false;
        }
        at_ = at_ + 1 == period_ ? 0 : at_ + 1;
        Image1.MoveAll(At(at_));
        return true;
    }

    /// A sweep of Image1 with this hold is about to be worked out: its places go on the course
    /// when they are where the last sweep worked out left them, with the same hold, and start a
    /// new course otherwise.
    void Before(const SpriteStore& Image1, std::int32_t hold) {
        const bool continues = period_ == 0 && length_ > 0 && hold == hold_ && Image1.Complete() &&
                               Holds(Image1, At(length_ - 1));
        period_ = 0;
        if (continues) {
            return;
        }
        length_ = 0;
        hold_ = hold;
        // The store's places are copied as a whole only when it has every sprite.
        if (Image1.Complete()) {
            Record(Image1, 0);
            length_ = 1;
        }
    }

    /// The sweep announced by Before has left these places: back at the first place of the
    /// course, what lies between is a period; otherwise they go on the course, which starts
    /// again from them when it is full.
    void After(const SpriteStore& Image1) {
        if (length_ == 0) {
            return;
        }
        if (Holds(Image1, At(0))) {
            period_ = length_;
            at_ = 0;
            return;
        }
        if (length_ == LongestPeriod) {
            length_ = 0;
        }
        Record(Image1, length_);
        ++length_;
    }

    /// Sweeps in the period being replayed; 0 while none is.
    [[nodiscard]] std::int32_t Period() const { return period_; }

private:
    // Whether the sprites of a complete store stand where places has them, bit for bit.
    // Word by word with no early exit, which the compiler makes a few vector instructions
    // where a call of memcmp would cost more than the comparison.
    static bool Holds(const SpriteStore& Image1, const Places& places) {
        std::uint64_t differ = 0;
        for (std::size_t i = 0; i < Image1.All().size(); ++i) {
            std::uint64_t now = 0;
            std::uint64_t then = 0;
            std::memcpy(&now, &Image1.All()[i], sizeof now);
            std::memcpy(&then, &places[2 * i], sizeof then);
            differ |= now ^ then;
        }
        return differ == 0;
    }

    void Record(const SpriteStore& Image1, std::int32_t at) {
        std::memcpy(course_[static_cast<std::size_t>(at)].data(), Image1.All().data(), sizeof(Places));
    }

    const Places& At(std::int32_t at) const { return course_[static_cast<std::size_t>(at)]; }

    static_assert(sizeof(Places) == sizeof(std::array<Sprite, SpriteStore::Capacity>));

    /// course_[k + 1] is where a sweep with hold_ takes the sprites from course_[k], for k below
    /// length_ - 1; with a period, the sweep from course_[period_ - 1] takes them to course_[0].
    std::array<Places, LongestPeriod> course_{};
    std::int32_t length_ = 0;
    std::int32_t hold_ = 0;
    /// The period found, and where in it the sprites stood after the last sweep.
    std::int32_t period_ = 0;
    std::int32_t at_ = 0;
};

}  // namespace korvelin
