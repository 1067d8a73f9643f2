// Where a driven input sequence takes its choices from: a seeded generator, or a fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korvelin::testing {

/// A stream of choices. The driver asks for small numbers and builds steps out of them.
class ChoiceSource {
public:
    virtual ~ChoiceSource() = default;
    /// A choice in 0 ... count - 1; count is at least 1.
    virtual std::uint32_t Below(std::uint32_t count) = 0;
    /// Whether the stream has run out; the sequence ends at the next step.
    [[nodiscard]] virtual bool Dry() const = 0;

    /// A value in [0, 1) with 16 bits of resolution, enough for a coordinate's fraction.
    double Fraction() { return static_cast<double>(Below(1U << 16)) / 65536.0; }
};

/// Choices from a seeded SplitMix64: the same seed gives the same sequence on every machine.
class SeededChoices final : public ChoiceSource {
public:
    explicit SeededChoices(std::uint64_t seed) : state_(seed) {}

    std::uint32_t Below(std::uint32_t count) override {
        // Multiply-shift maps the top 32 bits onto 0 ... count - 1 without a division.
        return static_cast<std::uint32_t>(((Next() >> 32) * count) >> 32);
    }
    [[nodiscard]] bool Dry() const override { return false; }

private:
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

/// Choices read from a fuzzer's input, a byte or more per choice as count needs.
/// Past the end every choice is 0 and the stream is dry.
class ByteChoices final : public ChoiceSource {
public:
    explicit ByteChoices(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint32_t Below(std::uint32_t count) override {
        std::uint32_t value = 0;
        for (std::uint64_t span = 1; span < count; span <<= 8) {
            if (next_ == bytes_.size()) {
                dry_ = true;
                return 0;
            }
            value = (value << 8) | bytes_[next_++];
        }
        return count == 0 ? 0 : value % count;
    }
    [[nodiscard]] bool Dry() const override { return dry_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t next_ = 0;
    bool dry_ = false;
};

}  // namespace korvelin::testing
