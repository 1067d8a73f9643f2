// A limit the system puts on the process ends the program in words and with status 1, not by the signal.
#include <csignal>

#include <gtest/gtest.h>

#include "process_edge.hpp"

namespace korvelin {
namespace {

TEST(ProcessLimits, EachLimitsSignalEndsWithStatusOneAndSaysWhichLimit) {
    struct Case {
        int signal;
        const char* words;
    };
    for (const Case c : {Case{SIGXCPU, "^korvelin: The processor time .* used up \\(SIGXCPU\\)\n$"},
                         Case{SIGXFSZ, "^korvelin: A file the program writes reached .* \\(SIGXFSZ\\)\n$"}}) {
        EXPECT_EXIT(
            {
                EndInWordsAtResourceLimits();
                raise(c.signal);
            },
            ::testing::ExitedWithCode(1), c.words);
    }
}

}  // namespace
}  // namespace korvelin
