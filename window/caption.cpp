// The frame-rate caption, and reading it back.
#include "caption.hpp"

#include <charconv>
#include <system_error>

namespace korvelin {
namespace {

// A readout is the start caption, this, the count, and ReadoutAfter.
constexpr std::string_view ReadoutBefore = " - ";
constexpr std::string_view ReadoutAfter = " fps";

}  // namespace

std::string ReadoutCaption(std::int32_t frameCount) {
    // Every digit, no grouping, a minus for a negative count: plain decimal.
    return std::string(StartCaption) + std::string(ReadoutBefore) + std::to_string(frameCount) +
           std::string(ReadoutAfter);
}

std::optional<std::int32_t> ReadoutCount(std::string_view caption) {
    const std::size_t before = StartCaption.size() + ReadoutBefore.size();
    if (caption.size() <= before + ReadoutAfter.size()) {
        return std::nullopt;
    }
    const std::string_view count = caption.substr(before, caption.size() - before - ReadoutAfter.size());
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
    // Only the very text the readout shows: no leading zero, no sign but a minus, nothing around the digits.
    if (error != std::errc{} || end != count.data() + count.size() || ReadoutCaption(value) != caption) {
        return std::nullopt;
    }
    return value;
}

}  // namespace korvelin
