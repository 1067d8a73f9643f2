// The sweep's copy chosen once from what the processor has, and a test's choice of another.
#include "sweep_width.hpp"

#include <stdexcept>

namespace korvelin {
namespace {

SweepWidth FindWidestSweep() {
#if KORVELIN_WIDE_SWEEP
    // May run from a static initialiser, before the processor's features are read otherwise. The
    // check includes whether the system saves the 256-bit registers.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        return SweepWidth::Wide;
    }
#endif
    return SweepWidth::Narrow;
}

}  // namespace

SweepWidth WidestSweep() {
    // A function's static, so that it is found even when a static initialiser asks.
    static const SweepWidth widest = FindWidestSweep();
    return widest;
}

void UseSweepWidth(SweepWidth width) {
    if (static_cast<std::uint8_t>(width) > static_cast<std::uint8_t>(WidestSweep())) {
        throw std::invalid_argument("this processor or build has no wide copy of the sweep");
    }
    sweep_width_detail::InUse() = width;
}

}  // namespace korvelin
