// Checked arithmetic: 32-bit overflow, rounding to int32, non-finite results, all raising RuntimeError.
#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace korvelin {

/// What went wrong, for whoever must tell run-time errors apart without reading their words.
enum class ErrorKind {
    /// A value left its number type: a 32-bit integer operation overflowed, or a value
    /// did not fit the 32-bit integer or the single-precision value it was converted to.
    Overflow,
    /// An index named no sprite: beyond the 16-bit sprite index, or no sprite has it.
    Range,
    /// A floating-point expression overflowed, divided by zero or was invalid.
    NonFinite,
    /// The window toolkit failed, or was asked for something it cannot do.
    Toolkit,
};

/// The one run-time error of the program. Nothing but main catches it.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(ErrorKind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}

    [[nodiscard]] ErrorKind Kind() const { return kind_; }

private:
    ErrorKind kind_;
};

/// Raises RuntimeError. Kept out of line so the checks around it stay small enough to inline.
[[noreturn, gnu::cold, gnu::noinline]] inline void Raise(ErrorKind kind, const std::string& what) {
    throw RuntimeError(kind, what);
}

[[noreturn, gnu::cold, gnu::noinline]] inline void RaiseIntegerOverflow(std::int32_t a, char operation,
                                                                        std::int32_t b) {
    Raise(ErrorKind::Overflow, "Overflow: " + std::to_string(a) + " " + operation + " " + std::to_string(b) +
                                   " leaves the 32-bit integer range");
}

[[noreturn, gnu::cold, gnu::noinline]] inline void RaiseNonFinite(double value) {
    Raise(ErrorKind::NonFinite, "Floating-point error: an expression gave " + std::to_string(value));
}

[[noreturn, gnu::cold, gnu::noinline]] inline void RaiseOutOfRange(double value, const char* range) {
    Raise(ErrorKind::Overflow, "Overflow: " + std::to_string(value) + " does not fit " + range);
}

[[noreturn, gnu::cold, gnu::noinline]] inline void RaiseBadIndex(std::int32_t value) {
    Raise(ErrorKind::Range, "Overflow: index " + std::to_string(value) + " does not fit a 16-bit sprite index");
}

/// The 32-bit result of an operation done exactly in 64 bits; raises when it does not fit.
inline std::int32_t Narrow32(std::int64_t exact, std::int32_t a, char operation, std::int32_t b) {
    if (exact < INT32_MIN || exact > INT32_MAX) [[unlikely]] {
        RaiseIntegerOverflow(a, operation, b);
    }
    return static_cast<std::int32_t>(exact);
}

/// a + b on signed 32-bit values; raises on overflow instead of wrapping.
inline std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) { return Narrow32(std::int64_t{a} + b, a, '+', b); }

/// a - b on signed 32-bit values; raises on overflow.
inline std::int32_t CheckedSub(std::int32_t a, std::int32_t b) { return Narrow32(std::int64_t{a} - b, a, '-', b); }

/// a * b on signed 32-bit values; raises on overflow.
inline std::int32_t CheckedMul(std::int32_t a, std::int32_t b) { return Narrow32(std::int64_t{a} * b, a, '*', b); }

/// The result of a floating-point expression; an infinite or NaN result means the
/// expression overflowed, divided by zero or was invalid, and raises.
inline double Finite(double value) {
    if (!std::isfinite(value)) [[unlikely]] {
        RaiseNonFinite(value);
    }
    return value;
}

/// The nearest signed 32-bit integer to value, ties to even; raises outside the range.
inline std::int32_t RoundToInt32(double value) {
    // -2147483648.5 rounds to the even -2147483648, 2147483647.5 to the even 2147483648:
    // so the lower halfway point is inside the range and the upper one is not. NaN fails both.
    if (!(value >= -2147483648.5 && value < 2147483647.5)) [[unlikely]] {
        RaiseOutOfRange(value, "a 32-bit integer");
    }
    // lrint rounds in the current mode, which the program never changes from nearest-even.
    return static_cast<std::int32_t>(std::lrint(value));
}

/// A single-precision copy of value; raises when it does not fit a float.
inline float ToSingle(double value) {
    const auto single = static_cast<float>(Finite(value));
    if (!std::isfinite(single)) [[unlikely]] {
        RaiseOutOfRange(value, "a single-precision value");
    }
    return single;
}

/// A 32-bit index narrowed to the 16-bit sprite index; raises outside -32768 ... 32767.
inline std::int16_t NarrowToInt16(std::int32_t value) {
    if (value < INT16_MIN || value > INT16_MAX) [[unlikely]] {
        RaiseBadIndex(value);
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace korvelin
