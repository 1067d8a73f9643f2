// The fixture of the tests that carry beads: a server of its own, the program on it focused, the ring at rest.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "bead_finder.hpp"
#include "constants.hpp"
#include "korvelin_run.hpp"
#include "program_under_test.hpp"
#include "ring_at_rest.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {

class RingAtRest : public ::testing::Test {
protected:
    void SetUp() override { StartRing(); }

    // No hold outlives a test, even a failed one. A test that shut the server down has nothing to release.
    void TearDown() override {
        if (server_.display() != nullptr) {
            for (const unsigned int button : {Button1, Button2, Button3}) {
                ReleaseButton(server_.display(), button);
            }
        }
    }

    // Starts the program on the server (again, when a run is already there), focuses its window and waits for the
    // ring to come to rest; the finder must see the resting ring exactly before its readings of a moved one mean
    // anything. A failure is fatal: callers after SetUp check HasFatalFailure().
    void StartRing() {
        run_.emplace(ProgramUnderTest(), server_);
        ASSERT_TRUE(run_->Ready()) << "korvelin showed no window; stderr:\n" << run_->program().Stderr();
        run_->Focus();
        ASSERT_TRUE(run_->WaitForRest(rest_)) << "the ring did not come to rest";
        const std::vector<PixelPoint> beads = FindBeads(rest_, picture_);
        ASSERT_EQ(beads.size(), static_cast<std::size_t>(BeadCount)) << Describe(beads);
        for (int index = 0; index < BeadCount; ++index) {
            ASSERT_TRUE(FindBeadNear(beads, RestBox(index), 0)) << "bead " << index << " not found; " << Describe(beads);
        }
    }

    const BeadPicture picture_ = LoadBeadPicture(KORVELIN_BEAD_PICTURE);
    XServer server_;
    std::optional<KorvelinRun> run_;
    // The client area with the ring at rest, as the last start saw it.
    Image rest_;
};

// The same under openbox, which frames, focuses and stacks the window.
class RingUnderWindowManager : public RingAtRest {
protected:
    void SetUp() override {
        server_.StartWindowManager();
        RingAtRest::SetUp();
    }
};

}  // namespace korvelin::e2e
