// Before SDL makes the window: whether this process can make a window at all.
#pragma once

#include <optional>
#include <string>

namespace korvelin {

/// Nothing where a window can be made. Where none can (under wine with no X server to show it on; on Windows in a
/// session without a desktop, as a service's), what Windows said of it, which may be empty: SDL would only say that
/// its window could not be made, with whatever error an earlier call had left.
[[nodiscard]] std::optional<std::string> WhyNoWindowCanBeMade();

}  // namespace korvelin
