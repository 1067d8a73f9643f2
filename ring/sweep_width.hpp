// Which copy of the sweep's whole-twip steps runs: the one for any processor, or the one for processors with AVX2.
#pragma once

#include <cstdint>

namespace korvelin {

/// The copies of the whole-twip steps. Both give every sweep bit for bit the same places; the
/// wide one tests a place against eight beads a vector instead of four.
enum class SweepWidth : std::uint8_t {
    /// SSE2 where the processor has it, plain integers where it has not.
    Narrow,
    /// AVX2: built by GCC for x86-64 outside Windows, run where the processor and the system have it.
    Wide,
};

/// The widest copy that this build carries and this processor runs.
[[nodiscard]] SweepWidth WidestSweep();

namespace sweep_width_detail {
// A function's static, so that it is set even when a static initialiser asks; inline, so that a
// sweep pays one test of the static's guard for it and no call.
[[nodiscard]] inline SweepWidth& InUse() {
    static SweepWidth width = WidestSweep();
    return width;
}
}  // namespace sweep_width_detail

/// The copy that sweeps run: WidestSweep() unless UseSweepWidth chose another.
[[nodiscard]] inline SweepWidth SweepWidthInUse() { return sweep_width_detail::InUse(); }

/// Sweeps run the copy of the given width from now on, so that tests can hold each copy to the
/// plain sweep; a width wider than WidestSweep() raises std::invalid_argument.
void UseSweepWidth(SweepWidth width);

}  // namespace korvelin
