// The checked arithmetic: every failure kind raises, and rounding goes to even on ties.
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "checked.hpp"
#include "raised_kind.hpp"

namespace korvelin {
namespace {

// Pins the checked arithmetic at the edges of its ranges, where a result is still exact and one
// step further raises. Each failing call runs in a lambda handed to RaisedKind, whose answer is
// compared with the expected ErrorKind. The kind depends on the function as well as the value:
// infinity is NonFinite to Finite but Overflow to RoundToInt32, and leaving 16 bits is Range.
constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();

TEST(CheckedIntegers, GiveExactResultsInRange) {
    EXPECT_EQ(CheckedAdd(Max32 - 1, 1), Max32);
    EXPECT_EQ(CheckedSub(Min32 + 1, 1), Min32);
    // 46340 is the largest integer whose square fits 32 bits; 46341 squared is 2147488281.
    EXPECT_EQ(CheckedMul(-46340, 46340), -2147395600);
}

TEST(CheckedIntegers, RaiseOnOverflowInsteadOfWrapping) {
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(CheckedAdd(Max32, 1)); }), ErrorKind::Overflow);
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(CheckedAdd(Min32, -1)); }), ErrorKind::Overflow);
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(CheckedSub(Min32, 1)); }), ErrorKind::Overflow);
    // The lowest value has no positive counterpart: 0 - Min32 would be 2147483648, one above
    // Max32.
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(CheckedSub(0, Min32)); }), ErrorKind::Overflow);
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(CheckedMul(65536, 32768)); }), ErrorKind::Overflow);
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(CheckedMul(-1, Min32)); }), ErrorKind::Overflow);
}

TEST(RoundToInt32, GoesToNearestAndTiesToEven) {
    struct Case {
        double value;
        std::int32_t expected;
    };
    // Both ends lie slightly outside the integer range yet round into it: -2147483648.5 is a tie
    // whose even neighbour is Min32.
    for (const Case c :
         {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2}, Case{-2.5, -2}, Case{100.5, 100},
          Case{101.5, 102}, Case{2.4999, 2}, Case{-7.6, -8}, Case{2147483647.4, Max32}, Case{-2147483648.5, Min32}}) {
        EXPECT_EQ(RoundToInt32(c.value), c.expected) << c.value;
    }
}

TEST(RoundToInt32, RaisesOutsideTheRangeAndOnNonFiniteValues) {
    // 2147483647.5 ties to the even 2147483648, which doesn't fit, so the range has to apply to
    // the rounded value.
    for (const double value :
         {2147483647.5, 2147483648.0, -2147483649.0, 1e300, std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(RaisedKind([&] { static_cast<void>(RoundToInt32(value)); }), ErrorKind::Overflow) << value;
    }
}

TEST(Finite, PassesFiniteValuesAndRaisesOnTheRest) {
    const double zero = 0.0;
    EXPECT_EQ(Finite(1e308), 1e308);
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(Finite(1e308 * 10.0)); }), ErrorKind::NonFinite);
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(Finite(1.0 / zero)); }), ErrorKind::NonFinite);
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(Finite(zero / zero)); }), ErrorKind::NonFinite);
    // 1e39 is a finite double but beyond the largest float, about 3.4e38, hence Overflow and not
    // NonFinite.
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(ToSingle(1e39)); }), ErrorKind::Overflow);
    EXPECT_EQ(ToSingle(3000.0), 3000.0F);
}

TEST(NarrowToInt16, KeepsSixteenBitValuesAndRaisesBeyond) {
    EXPECT_EQ(NarrowToInt16(-32768), -32768);
    EXPECT_EQ(NarrowToInt16(32767), 32767);
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(NarrowToInt16(32768)); }), ErrorKind::Range);
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(NarrowToInt16(-32769)); }), ErrorKind::Range);
}

}  // namespace
}  // namespace korvelin
