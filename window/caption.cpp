// Number formatting by digit pattern and the frame-rate caption built with it.
#include "caption.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "checked.hpp"

namespace korvelin {

std::string FormatNumber(std::int32_t value, std::string_view pattern) {
    if (pattern.find_first_not_of("#0") != std::string_view::npos) {
        Raise("Unsupported number pattern \"" + std::string(pattern) + "\"");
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

std::string ReadoutCaption(std::int32_t frameCount) {
    return std::string(StartCaption) + " - " + FormatNumber(frameCount, "#########0") + " fps";
}

}  // namespace korvelin
