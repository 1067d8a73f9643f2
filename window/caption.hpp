// The caption texts: the start caption and the frame-rate readout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvelin {

/// The window's caption until the first readout.
inline constexpr std::string_view StartCaption = "Korvelin";

/// "Korvelin - " + frameCount's digits + " fps".
[[nodiscard]] std::string ReadoutCaption(std::int32_t frameCount);

/// The count a readout caption shows: the frameCount that ReadoutCaption turns into exactly
/// this text, or nothing for any other text (the start caption among them). Whatever reads
/// the caption from outside reads it with this.
[[nodiscard]] std::optional<std::int32_t> ReadoutCount(std::string_view caption);

}  // namespace korvelin
