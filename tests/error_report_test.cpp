// The words of a run-time error as its message box shows them: lines a screen can hold, no word lost or split.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "error_report.hpp"

namespace korvelin {
namespace {

TEST(ErrorBox, LongWordsAreBrokenAtSpacesIntoLinesOfAtMostSixtyFiveCharactersAndNothingElseChanges) {
    const std::string words =
        "The screen's pixel format is not supported: SDL knows no pixel format for this screen's pixels; the window "
        "needs a screen whose pixels hold their colours directly in 15 to 24 bits of colour";
    const std::string wrapped = WrappedForTheBox(words);
    std::string joined = wrapped;
    for (char& character : joined) {
        character = character == '\n' ? ' ' : character;
    }
    EXPECT_EQ(joined, words);
    std::istringstream lines(wrapped);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_LE(line.size(), 65U) << line;
        EXPECT_FALSE(line.empty());
    }
    EXPECT_GE(count, 3);
}

TEST(ErrorBox, ShortWordsAndALongWordWithoutSpacesStayAsTheyAre) {
    EXPECT_EQ(WrappedForTheBox("The window is gone: another program destroyed it"),
              "The window is gone: another program destroyed it");
    const std::string path(100, 'x');
    EXPECT_EQ(WrappedForTheBox(path), path);
}

}  // namespace
}  // namespace korvelin
