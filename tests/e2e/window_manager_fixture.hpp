// A test fixture: a server with openbox managing it, the program on it, focused, with the ring at rest.
#pragma once

#include <optional>

#include <gtest/gtest.h>

#include "korvelin_run.hpp"
#include "x_session.hpp"

namespace korvelin::e2e {

class RingUnderWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        server_.StartWindowManager();
        run_.emplace(KORVELIN_BINARY, server_);
        ASSERT_TRUE(run_->Ready()) << "korvelin showed no window; stderr:\n" << run_->program().Stderr();
        run_->Focus();
        ASSERT_TRUE(run_->WaitForRest(rest_)) << "the ring did not come to rest";
    }

    // A test that fails mid-hold leaves no button down for the next.
    void TearDown() override { ReleaseButton(server_.display(), 1); }

    XServer server_;
    std::optional<KorvelinRun> run_;
    // The client area with the ring at rest, as SetUp saw it.
    Image rest_;
};

}  // namespace korvelin::e2e
