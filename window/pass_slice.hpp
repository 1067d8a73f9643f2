// The run loop's passes for a slice of time: how a platform that owns the thread runs the loop.
#pragma once

#include <chrono>

#include "toolkit.hpp"

namespace korvelin {

/// Runs passes, flat out, until `length` has gone by since the slice began; at least one.
void RunPassesFor(PassLoop& loop, std::chrono::steady_clock::duration length);

}  // namespace korvelin
