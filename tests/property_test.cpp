// Thousands of seeded pointer-and-sweep sequences from the starting ring and from rest, checked after every step.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "input_driver.hpp"

namespace korvelin::testing {
namespace {

constexpr std::int64_t StepsPerSequence = 200;
// How many steps before a failing one its report lists.
constexpr std::size_t TracedSteps = 12;

struct LayoutCase {
    const char* name;
    StartLayout layout;
    // The seeds of a layout are firstSeed, firstSeed + 1, ...; the ranges do not meet.
    std::uint64_t firstSeed;
    std::uint64_t sequences;
};

// GoogleTest names a failing case by this.
void PrintTo(const LayoutCase& layoutCase, std::ostream* out) { *out << layoutCase.name << " layout"; }

// KORVELIN_PROPERTY_SEED=n runs the one sequence of seed n and lists all its steps.
std::optional<std::uint64_t> SeedFromEnvironment() {
    const char* text = std::getenv("KORVELIN_PROPERTY_SEED");
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    return std::strtoull(text, nullptr, 10);
}

std::string Trace(const SequenceResult& result, std::size_t count) {
    std::string trace;
    const std::size_t first = result.history.size() > count ? result.history.size() - count : 0;
    for (std::size_t i = first; i < result.history.size(); ++i) {
        trace += "  step " + std::to_string(i) + ": " + Describe(result.history[i]) + "\n";
    }
    return trace;
}

class PropertyTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PropertyTest, EveryStepKeepsTheInvariants) {
    const LayoutCase& layoutCase = GetParam();
    const std::optional<std::uint64_t> onlySeed = SeedFromEnvironment();
    const std::uint64_t first = onlySeed.value_or(layoutCase.firstSeed);
    const std::uint64_t last = onlySeed ? first + 1 : first + layoutCase.sequences;

    DriveTally tally;
    for (std::uint64_t seed = first; seed < last; ++seed) {
        SeededChoices choices(seed);
        const SequenceResult result = DriveSequence(layoutCase.layout, choices, StepsPerSequence, tally);
        if (onlySeed) {
            std::printf("seed %llu from the %s layout:\n%s", static_cast<unsigned long long>(seed), layoutCase.name,
                        Trace(result, result.history.size()).c_str());
        }
        if (result.failed) {
            FAIL() << "seed " << seed << " from the " << layoutCase.name << " layout, step " << result.failedStep
                   << ": " << result.failure << "\nThe last steps:\n"
                   << Trace(result, TracedSteps) << "Rerun with KORVELIN_PROPERTY_SEED=" << seed << " --gtest_filter=*"
                   << layoutCase.name << "* for every step.";
        }
    }

    std::printf(
        "%s layout: %llu sequences, %llu steps: %llu sweeps (%llu moving), %llu presses, %llu releases, "
        "%llu motions (%llu carries, %llu refused); ended by RuntimeError: %llu in a sweep, %llu in routing\n",
        layoutCase.name, static_cast<unsigned long long>(tally.sequences),
        static_cast<unsigned long long>(tally.steps), static_cast<unsigned long long>(tally.sweeps),
        static_cast<unsigned long long>(tally.movingSweeps), static_cast<unsigned long long>(tally.presses),
        static_cast<unsigned long long>(tally.releases), static_cast<unsigned long long>(tally.motions),
        static_cast<unsigned long long>(tally.carries), static_cast<unsigned long long>(tally.refusedCarries),
        static_cast<unsigned long long>(tally.sweepRaises), static_cast<unsigned long long>(tally.pointerRaises));
    if (!onlySeed) {
        // The sequences reach what they are there to reach: carries, carries refused at
        // contact, sweeps that move beads, and ends by overflow in sweeps and in routing.
        EXPECT_GT(tally.carries, 0U);
        EXPECT_GT(tally.refusedCarries, 0U);
        EXPECT_GT(tally.movingSweeps, 0U);
        EXPECT_GT(tally.sweepRaises, 0U);
        EXPECT_GT(tally.pointerRaises, 0U);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PropertyTest,
                         ::testing::Values(LayoutCase{"Starting", StartLayout::Starting, 1, 2000},
                                           LayoutCase{"Rest", StartLayout::Rest, 1000001, 2000},
                                           LayoutCase{"Far", StartLayout::Far, 2000001, 1000}),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) { return param.param.name; });

}  // namespace
}  // namespace korvelin::testing
