// What a present is expected to take: one caught in a stall is not taken for the cost of the next.
#include <cstdint>
#include <initializer_list>

#include <gtest/gtest.h>

#include "present_cost.hpp"

namespace korvelin {
namespace {

std::uint64_t AfterPresents(std::initializer_list<std::uint64_t> took, std::uint64_t mostMs = 500) {
    PresentCost cost(mostMs);
    for (const std::uint64_t ms : took) {
        cost.Note(ms);
    }
    return cost.Ms();
}

TEST(PresentCost, OnePresentHeldUpByAStalledServerCountsForLittleAndTheNextQuickOneForgetsIt) {
    EXPECT_EQ(AfterPresents({}), 0U);
    // A present of a millisecond, then one that waited the two seconds the server was stopped.
    EXPECT_EQ(AfterPresents({1, 2000}), 3U);
    EXPECT_EQ(AfterPresents({1, 2000, 1}), 1U);
    EXPECT_EQ(AfterPresents({0, 0, 2000, 2000}), 3U);
}

TEST(PresentCost, ADisplaySlowForGoodIsKnownWithinAFewPresentsAndNeverAboveTheCeiling) {
    EXPECT_EQ(AfterPresents({40, 40, 40, 40, 40}), 31U);
    EXPECT_EQ(AfterPresents({40, 40, 40, 40, 40, 40}), 40U);
    EXPECT_EQ(AfterPresents({40, 40, 40, 40, 40, 40, 40, 40}), 40U);
    EXPECT_EQ(AfterPresents({900, 900, 900, 900, 900, 900, 900, 900, 900, 900, 900}, 500), 500U);
    // Quicker presents lower it at once.
    EXPECT_EQ(AfterPresents({40, 40, 40, 40, 40, 40, 5}), 5U);
}

}  // namespace
}  // namespace korvelin
