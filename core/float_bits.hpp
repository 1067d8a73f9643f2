// The bits of a single-precision value, for comparing places bit for bit.
#pragma once

#include <cstdint>
#include <cstring>

namespace korvelin {

/// The value's IEEE-754 bits. Copied, not std::bit_cast: the web build's libc++ lacks it.
[[nodiscard]] inline std::uint32_t FloatBits(float value) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace korvelin
