// Number formatting by digit pattern and the frame-rate caption built with it.
#include "caption.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>

#include "checked.hpp"

namespace korvelin {

std::string FormatNumber(std::int32_t value, std::string_view pattern) {
    if (pattern.find_first_not_of("#0") != std::string_view::npos) {
        Raise(ErrorKind::Toolkit, "Unsupported number pattern \"" + std::string(pattern) + "\"");
    }
    const auto minimumDigits = static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), '0'));
    // The magnitude of the most negative value needs 64 bits.
    const long long magnitude = std::llabs(static_cast<long long>(value));
    char digits[24] = {};
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), magnitude);
    static_cast<void>(error);
    // A zero has no significant digit: only the pattern's '0' places show it.
    std::string text = magnitude == 0 ? std::string() : std::string(std::begin(digits), end);
    if (text.size() < minimumDigits) {
        text.insert(0, minimumDigits - text.size(), '0');
    }
    return value < 0 ? "-" + text : text;
}

namespace {

// A readout is the start caption, this, the count, and ReadoutAfter.
constexpr std::string_view ReadoutBefore = " - ";
constexpr std::string_view ReadoutAfter = " fps";

}  // namespace

std::string ReadoutCaption(std::int32_t frameCount) {
    return std::string(StartCaption) + std::string(ReadoutBefore) + FormatNumber(frameCount, "#########0") +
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
