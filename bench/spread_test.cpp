// The spread over the bench's rounds: the median of either count, ratios taken round by round, the table's text.
#include "spread.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace korvelin::bench {
namespace {

struct SpreadCase {
    const char* what;
    std::vector<double> values;
    Spread expected;
};

TEST(SpreadTest, LeastMedianAndMostOfAnyOrderAndCount) {
    const SpreadCase cases[] = {
        {"one round", {3.5}, {3.5, 3.5, 3.5}},
        {"an odd count, unsorted", {9, 1, 4, 7, 2}, {1, 4, 9}},
        {"an even count: the mean of the middle two", {8, 2, 6, 4}, {2, 5, 8}},
        {"ties", {5, 5, 1}, {1, 5, 5}},
    };
    for (const SpreadCase& each : cases) {
        const Spread spread = SpreadOf(each.values);
        EXPECT_EQ(spread.least, each.expected.least) << each.what;
        EXPECT_EQ(spread.median, each.expected.median) << each.what;
        EXPECT_EQ(spread.most, each.expected.most) << each.what;
    }
}

TEST(SpreadTest, RatiosAreTakenWithinEachRound) {
    // Round 1 reads 10 against 1, round 2 reads 1 against 10: 10 and 0.1, where the medians' ratio would be 1.
    const Spread spread = SpreadOfRatios({10, 1}, {1, 10});
    EXPECT_DOUBLE_EQ(spread.least, 0.1);
    EXPECT_DOUBLE_EQ(spread.median, 5.05);
    EXPECT_DOUBLE_EQ(spread.most, 10);
}

TEST(SpreadTest, NoValuesOrUnpairedRoundsAreRefused) {
    EXPECT_THROW(static_cast<void>(SpreadOf({})), std::invalid_argument);
    EXPECT_THROW(static_cast<void>(SpreadOfRatios({1, 2}, {1})), std::invalid_argument);
}

TEST(SpreadTest, PrintsEachOfTheThreeInTheGivenFormat) {
    EXPECT_EQ(Format({0.25, 1.5, 12}, "%.2f"), "0.25 / 1.50 / 12.00");
    EXPECT_EQ(Format({410.4, 419.6, 445}, "%.0f"), "410 / 420 / 445");
}

}  // namespace
}  // namespace korvelin::bench
