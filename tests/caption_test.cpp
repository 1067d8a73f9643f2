// The frame-rate caption, and reading it back.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "caption.hpp"

namespace korvelin {
namespace {

// Holds the caption writer and its reader to being exact inverses over signed 32-bit counts.
// ReadoutCaption turns a count into text, and ReadoutCount gives a count back only for text in
// precisely that form, otherwise an empty optional.
TEST(ReadoutCaption, ShowsEveryDigitWithNoFillOrSeparator) {
    struct Case {
        std::int32_t count;
        const char* expected;
    };
    for (const Case c : {Case{0, "Korvelin - 0 fps"}, Case{7, "Korvelin - 7 fps"}, Case{1000, "Korvelin - 1000 fps"},
                         Case{254760, "Korvelin - 254760 fps"}, Case{2147483647, "Korvelin - 2147483647 fps"},
                         Case{-1, "Korvelin - -1 fps"}, Case{-2147483647 - 1, "Korvelin - -2147483648 fps"}}) {
        EXPECT_EQ(ReadoutCaption(c.count), c.expected);
    }
}

TEST(ReadoutCount, ReadsBackEveryCountTheReadoutShows) {
    // The lowest count is written as a subtraction because 2147483648 doesn't fit a 32-bit int,
    // and the elements of this list must share one type.
    for (const std::int32_t count : {0, 7, 1000, 254760, 2147483647, -1, -2147483647 - 1}) {
        EXPECT_EQ(ReadoutCount(ReadoutCaption(count)), count) << ReadoutCaption(count);
    }
}

TEST(ReadoutCount, TakesNoOtherText) {
    // Near misses: 2147483648 has the right shape but is one above the largest count.
    for (const char* text : {"Korvelin", "Korvelin - ", "Korvelin -  fps", "Korvelin - fps", "Korvelin -  5 fps",
                             "Korvelin - 5  fps", "Korvelin - 05 fps", "Korvelin - +5 fps", "Korvelin - 5 fps ",
                             " Korvelin - 5 fps", "korvelin - 5 fps", "Korvelin - 5 FPS", "Korvelin - 5x fps",
                             "Korvelin - 2147483648 fps", "Korvelin - 5 fpsfps", "Korvelin : 5 fps", ""}) {
        EXPECT_FALSE(ReadoutCount(text).has_value()) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace korvelin
