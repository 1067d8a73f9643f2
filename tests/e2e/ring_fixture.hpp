// The shape of the fixtures that carry beads, and the one on an X server of its own, the program on it focused.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "bead_finder.hpp"
#include "constants.hpp"
#include "korvelin_run.hpp"
#include "program_under_test.hpp"
#include "program_window.hpp"
#include "ring_at_rest.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {

// Waits for the ring to come to rest in `window`, kept in `rest`, and checks that the finder sees every bead at its
// rest place exactly: its readings of a moved ring mean nothing before that. A failure is fatal: callers check
// HasFatalFailure() after it, as gtest does after SetUp.
inline void ExpectRingAtRest(ProgramWindow& window, const BeadPicture& picture, Image& rest) {
    ASSERT_TRUE(window.WaitForRest(rest)) << "the ring did not come to rest, or the caption was not renewed";
    const std::vector<PixelPoint> beads = FindBeads(rest, picture);
    ASSERT_EQ(beads.size(), static_cast<std::size_t>(BeadCount)) << Describe(beads);
    for (int index = 0; index < BeadCount; ++index) {
        ASSERT_TRUE(FindBeadNear(beads, RestBox(index), 0)) << "bead " << index << " not found; " << Describe(beads);
    }
}

// Whether the ring stays at rest while the program catches up with what it was sent before (WaitForCatchUp): a look
// at 96 dpi now and after each of the two renewals, the last kept in `shot`. False at the first look that shows a
// bead off its rest place, kept in `shot`, or when the program does not renew its caption.
inline bool RingStaysAtRest(ProgramWindow& window, Image& shot) {
    for (int renewals = 0;; ++renewals) {
        shot = window.BaseShot();
        if (!AllBeadsAtRest(shot)) {
            return false;
        }
        if (renewals == 2) {
            return true;
        }
        if (!window.WaitForRenewals(1, ProgramWindow::CatchUpWithin)) {
            return false;
        }
    }
}

// No hold outlives a test, even a failed one.
inline void ReleaseEveryButton(ProgramWindow& window) {
    for (const unsigned int button : {1U, 2U, 3U}) {
        window.Release(button);
    }
}

// Every fixture that carries beads has this shape: the program started and its ring at rest in SetUp (in
// `picture_` the bead picture, in `rest_` the client area at rest), every button released in TearDown. This one
// runs the program on an X server of its own, focused.
class RingAtRest : public ::testing::Test {
protected:
    void SetUp() override { StartRing(); }

    // A test that shut the server down has nothing to release.
    void TearDown() override {
        if (server_.Connection() != nullptr && run_.has_value()) {
            ReleaseEveryButton(*run_);
        }
    }

    // Starts the program on the server (again, when a run is already there), focuses its window and waits for the
    // ring to come to rest. A failure is fatal: callers after SetUp check HasFatalFailure().
    void StartRing() {
        run_.emplace(ProgramUnderTest(), server_);
        ASSERT_TRUE(run_->Ready()) << "korvelin showed no window; stderr:\n" << run_->Process().Stderr();
        // The wait for rest catches up with the program between its looks: by its end the program has the focus.
        run_->GiveFocus();
        ExpectRingAtRest(*run_, picture_, rest_);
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
