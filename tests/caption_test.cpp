// The frame-rate caption and the digit-pattern formatting behind it.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "caption.hpp"
#include "checked.hpp"
#include "raised_kind.hpp"

namespace korvelin {
namespace {

TEST(ReadoutCaption, ShowsEveryDigitWithNoFillOrSeparator) {
    struct Case {
        std::int32_t count;
        const char* expected;
    };
    for (const Case c : {Case{0, "Korvelin - 0 fps"}, Case{7, "Korvelin - 7 fps"},
                         Case{1000, "Korvelin - 1000 fps"}, Case{254760, "Korvelin - 254760 fps"},
                         Case{2147483647, "Korvelin - 2147483647 fps"}}) {
        EXPECT_EQ(ReadoutCaption(c.count), c.expected);
    }
}

TEST(ReadoutCount, ReadsBackEveryCountTheReadoutShows) {
    for (const std::int32_t count : {0, 7, 1000, 254760, 2147483647, -1, -2147483647 - 1}) {
        EXPECT_EQ(ReadoutCount(ReadoutCaption(count)), count) << ReadoutCaption(count);
    }
}

TEST(ReadoutCount, TakesNoOtherText) {
    for (const char* text : {"Korvelin", "Korvelin - ", "Korvelin -  fps", "Korvelin - fps", "Korvelin -  5 fps",
                             "Korvelin - 5  fps", "Korvelin - 05 fps", "Korvelin - +5 fps", "Korvelin - 5 fps ",
                             " Korvelin - 5 fps", "korvelin - 5 fps", "Korvelin - 5 FPS", "Korvelin - 5x fps",
                             "Korvelin - 2147483648 fps", "Korvelin - 5 fpsfps", "Korvelin : 5 fps", ""}) {
        EXPECT_FALSE(ReadoutCount(text).has_value()) << '"' << text << '"';
    }
}

TEST(FormatNumber, ZerosAreDigitsAlwaysShownAndHashesOnlyWhenNeeded) {
    EXPECT_EQ(FormatNumber(0, "#########0"), "0");
    EXPECT_EQ(FormatNumber(42, "0000"), "0042");
    EXPECT_EQ(FormatNumber(123456, "00"), "123456");
    EXPECT_EQ(FormatNumber(0, "##"), "");
    EXPECT_EQ(FormatNumber(-2147483647 - 1, "0"), "-2147483648");
    EXPECT_EQ(RaisedKind([&] { static_cast<void>(FormatNumber(5, "#,##0")); }), ErrorKind::Toolkit);
}

}  // namespace
}  // namespace korvelin
