// libFuzzer target: fuzz bytes become pointer input and sweeps through the input driver; a broken invariant aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "input_choices.hpp"
#include "input_driver.hpp"

namespace {

// Enough for long holds and runs of sweeps; an input ends sooner when its bytes run out.
constexpr std::int64_t MaxSteps = 1000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvelin::testing;
    ByteChoices choices(std::span<const std::uint8_t>(data, size));
    // The first byte picks the layout the sequence starts from.
    const std::uint32_t layout = choices.Below(3);
    if (choices.Dry()) {
        return 0;
    }
    DriveTally tally;
    const SequenceResult result = DriveSequence(static_cast<StartLayout>(layout), choices, MaxSteps, tally);
    if (result.failed) {
        for (std::size_t i = 0; i < result.history.size(); ++i) {
            std::fprintf(stderr, "step %zu: %s\n", i, Describe(result.history[i]).c_str());
        }
        std::fprintf(stderr, "ring_fuzz: step %lld: %s\n", static_cast<long long>(result.failedStep),
                     result.failure.c_str());
        std::abort();
    }
    return 0;
}
