// The input driver: decoding choices into steps, taking them through the real Form1, and the checks after each.
#include "input_driver.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "bead_fixture.hpp"
#include "checked.hpp"
#include "constants.hpp"
#include "float_bits.hpp"
#include "form1_description.hpp"
#include "ring.hpp"
#include "rest_ring.hpp"
#include "sweep.hpp"

namespace korvelin::testing {
namespace {

// The client area of the window, twips.
constexpr double ClientWidth = Form1ClientWidth;
constexpr double ClientHeight = Form1ClientHeight;
// How far "around the window" reaches past each edge, twips.
constexpr double Margin = 3000.0;

// Magnitudes on either side of the edges the conversions have: exact single precision
// (2^24), the int32 range, a pixel coordinate of int32 range in twips, double's exact
// integers, and single precision's largest values.
constexpr std::array<double, 16> EdgeMagnitudes{0x1p24,
                                                0x1p24 + 1.0,
                                                2147483648.0 - 256.0,
                                                2147483648.0 - 129.0,
                                                2147483647.0,
                                                2147483647.5,
                                                2147483648.0,
                                                2147483649.0,
                                                2147483648.0 + 128.0,
                                                2147483648.0 + 256.0,
                                                0x1p32,
                                                15.0 * 0x1p31,
                                                0x1p53,
                                                1e30,
                                                3.4e38,
                                                3.5e38};

constexpr std::array<std::int16_t, 3> Buttons{LeftButton, RightButton, MiddleButton};

// The invariants' own figures, stated here rather than taken from the code they judge: beads
// never stand closer than 440 twips, and the ring's arithmetic is in 32-bit integers.
constexpr double Contact = 440.0;
constexpr double Int32Edge = 2147483648.0;
// While every bead stands within this of the origin and of its ring neighbours, no sum,
// difference or product of a sweep comes near the 32-bit range: a pull is at most twice the
// spread, a gap at most a fifteenth of the pull and a contact distance, their products below
// 2^28, and a slid place within a few ten thousand twips of the bead's own.
constexpr double SweepSafePlace = 0x1p30;
constexpr double SweepSafeSpread = 0x1p14;
// A pointer event hands the held bead the pointer's offset from its corner and rounds it to
// a 32-bit grab point: nothing can leave its range while every offset stays below this.
constexpr double PointerSafeOffset = Int32Edge - 512.0;
// Beyond this, single precision's own range comes near.
constexpr double SingleSafe = static_cast<double>(FLT_MAX) / 2.0;

std::string Text(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string PlaceText(const SpriteStore& Image1, std::int32_t k) {
    return "bead " + std::to_string(k) + " at (" + Text(Image1(k).Left()) + ", " + Text(Image1(k).Top()) + ")";
}

StepResult Fail(std::string what) { return {Verdict::Failed, std::move(what)}; }

// The errors a value leaving a numeric range raises; a missing sprite or a bad index is none of them.
bool IsRangeError(ErrorKind kind) { return kind == ErrorKind::Overflow || kind == ErrorKind::NonFinite; }

bool SamePlace(const Sprite& a, const Sprite& b) {
    return FloatBits(a.Left()) == FloatBits(b.Left()) && FloatBits(a.Top()) == FloatBits(b.Top());
}

bool Whole(float value) { return std::trunc(value) == value; }

// The largest rounding error of a double value brought to single precision.
double SingleRounding(double value) { return std::fabs(value) * 0x1p-24 + static_cast<double>(FLT_TRUE_MIN); }

// Whether (x1, y1) and (x2, y2) are strictly closer than `reach`, compared squared in double precision.
bool Closer(double x1, double y1, double x2, double y2, double reach) {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return dx * dx + dy * dy < reach * reach;
}

// Whether some bead but `own` stands closer to (x, y) than `reach`.
bool AnyBeadWithin(const SpriteStore& Image1, std::int32_t own, double x, double y, double reach) {
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        if (k != own && Closer(x, y, Image1(k).Left(), Image1(k).Top(), reach)) {
            return true;
        }
    }
    return false;
}

// Whether a sweep from these places may leave a numeric range: some bead far out, or far
// from a ring neighbour.
bool SweepMayRaise(const SpriteStore& Image1) {
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        const Sprite& bead = Image1(k);
        const Sprite& next = Image1(k == LastBead ? 0 : k + 1);
        if (std::max(std::fabs(bead.Left()), std::fabs(bead.Top())) >= SweepSafePlace ||
            std::max(std::fabs(bead.Left() - static_cast<double>(next.Left())),
                     std::fabs(bead.Top() - static_cast<double>(next.Top()))) >= SweepSafeSpread) {
            return true;
        }
    }
    return false;
}

// Whether routing a pointer event at (x, y) may leave a numeric range. With no button down
// the event goes to the bead under the pointer, whose offsets are within its box; otherwise
// to the held bead, which is one of them all.
bool PointerMayRaise(const SpriteStore& Image1, std::int16_t buttonsDown, double x, double y) {
    if (buttonsDown == 0) {
        return false;
    }
    if (std::max(std::fabs(x), std::fabs(y)) >= SingleSafe) {
        return true;
    }
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        const double left = Image1(k).Left();
        const double top = Image1(k).Top();
        if (std::max(std::fabs(x - left), std::fabs(y - top)) >= PointerSafeOffset ||
            std::max(std::fabs(left), std::fabs(top)) >= SingleSafe) {
            return true;
        }
    }
    return false;
}

const SpriteStore& FarRing() {
    static const SpriteStore far = [] {
        SpriteStore Image1 = StartingRing();
        for (std::int32_t k = 0; k <= LastBead; ++k) {
            MovableSprite bead = Image1(k);
            bead.MoveTo(bead.Left() + 0x1p28F, static_cast<double>(bead.Top() + 0x1p28F));
        }
        return Image1;
    }();
    return far;
}

const SpriteStore& Layout(StartLayout layout) {
    switch (layout) {
    case StartLayout::Rest:
        return RestRing();
    case StartLayout::Far:
        return FarRing();
    case StartLayout::Starting:
        break;
    }
    static const SpriteStore starting = StartingRing();
    return starting;
}

}  // namespace

std::string Describe(const InputStep& step) {
    switch (step.kind) {
    case InputStep::Kind::Sweep:
        return step.sweeps == 1 ? "sweep" : std::to_string(step.sweeps) + " sweeps";
    case InputStep::Kind::Press:
    case InputStep::Kind::Release:
    case InputStep::Kind::Motion:
        break;
    }
    const char* name = step.kind == InputStep::Kind::Press     ? "press"
                       : step.kind == InputStep::Kind::Release ? "release"
                                                               : "motion";
    return std::string(name) + " button " + std::to_string(step.button) + " shift " + std::to_string(step.shift) +
           " at (" + Text(step.x) + ", " + Text(step.y) + ")";
}

// ---- The toolkit and the checked handlers ----

void PointerToolkit::PumpWhatIsDue(FormEvents& form) {
    if (!queued_) {
        return;
    }
    const InputStep step = *queued_;
    queued_.reset();
    switch (step.kind) {
    case InputStep::Kind::Press:
        router_.Press(step.button, step.shift, step.x, step.y, form);
        break;
    case InputStep::Kind::Release:
        router_.Release(step.button, step.shift, step.x, step.y, form);
        break;
    case InputStep::Kind::Motion:
        router_.Motion(step.shift, step.x, step.y, form);
        break;
    case InputStep::Kind::Sweep:
        break;
    }
}

void PointerToolkit::EndProgram() { throw std::logic_error("pointer input ended the program"); }

std::string CheckedRelay::TakeProblem() {
    std::string problem;
    problem.swap(problem_);
    return problem;
}

void CheckedRelay::Problem(const std::string& what) {
    if (problem_.empty()) {
        problem_ = what;
    }
}

void CheckedRelay::Form_Unload(std::int16_t& /*Cancel*/) {
    // The router never closes the window; a close here would be a wrong turn.
    Problem("Form_Unload was raised by pointer input");
}

// The router hands over the pointer's offset from the sprite's corner, in single precision.
void CheckedRelay::CheckOffsets(std::int16_t Index, float X, float Y) {
    if (Index < 0 || Index > LastBead) {
        Problem("a handler was raised for sprite " + std::to_string(Index));
        return;
    }
    const double offsetX = x_ - static_cast<double>(Image1_(Index).Left());
    const double offsetY = y_ - static_cast<double>(Image1_(Index).Top());
    if (!(std::fabs(X - offsetX) <= SingleRounding(offsetX)) || !(std::fabs(Y - offsetY) <= SingleRounding(offsetY))) {
        Problem("sprite " + std::to_string(Index) + " was handed the offset (" + Text(X) + ", " + Text(Y) +
                ") for an offset of (" + Text(offsetX) + ", " + Text(offsetY) + ")");
    }
}

void CheckedRelay::Image1_MouseDown(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) {
    CheckOffsets(Index, X, Y);
    RelayForm::Image1_MouseDown(Index, Button, Shift, X, Y);
    // The grab point is the offset rounded to whole twips; anything farther was wrapped.
    const DragVariables& drag = form_.Drag();
    if (drag.DragIndexNo != Index || !(std::fabs(drag.GrabX - static_cast<double>(X)) <= 0.5) ||
        !(std::fabs(drag.GrabY - static_cast<double>(Y)) <= 0.5)) {
        Problem("a press at offset (" + Text(X) + ", " + Text(Y) + ") on bead " + std::to_string(Index) +
                " left the hold " + std::to_string(drag.DragIndexNo) + " grabbed at (" + std::to_string(drag.GrabX) +
                ", " + std::to_string(drag.GrabY) + ")");
    }
}

void CheckedRelay::Image1_MouseMove(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) {
    CheckOffsets(Index, X, Y);
    const SpriteStore before = Image1_;
    RelayForm::Image1_MouseMove(Index, Button, Shift, X, Y);
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        if (k != Index && !SamePlace(std::as_const(Image1_)(k), before(k))) {
            Problem("a pointer event on bead " + std::to_string(Index) + " moved " + PlaceText(before, k));
        }
    }
    const Sprite& was = before(Index);
    const Sprite& now = std::as_const(Image1_)(Index);
    const bool moved = !SamePlace(now, was);
    if (Button == 0) {
        if (moved) {
            Problem("a motion with no button down moved bead " + std::to_string(Index));
        }
        return;
    }
    // A carry puts the grab point under the pointer, to single precision.
    const DragVariables& drag = form_.Drag();
    const double wantedLeft = (static_cast<double>(X) + was.Left()) - drag.GrabX;
    const double wantedTop = (static_cast<double>(Y) + was.Top()) - drag.GrabY;
    if (moved) {
        ++tally_.carries;
        if (!(std::fabs(now.Left() - wantedLeft) <= 2.0 * SingleRounding(wantedLeft)) ||
            !(std::fabs(now.Top() - wantedTop) <= 2.0 * SingleRounding(wantedTop))) {
            Problem("bead " + std::to_string(Index) + " was carried to (" + Text(now.Left()) + ", " + Text(now.Top()) +
                    ") for the place (" + Text(wantedLeft) + ", " + Text(wantedTop) + ")");
        }
    } else if (std::fabs(wantedLeft) < SingleSafe && std::fabs(wantedTop) < SingleSafe &&
               (static_cast<float>(wantedLeft) != was.Left() || static_cast<float>(wantedTop) != was.Top())) {
        // Refused: the place the sprite would hold is another than its own.
        ++tally_.refusedCarries;
        // Refused only where another bead stands near the wanted place; a place clear of every
        // bead by a twip more than the contact distance is free, whatever the rounding.
        const double slack = 1.0 + 2.0 * SingleRounding(std::max(std::fabs(wantedLeft), std::fabs(wantedTop)));
        if (!AnyBeadWithin(Image1_, Index, wantedLeft, wantedTop, Contact + slack)) {
            Problem("bead " + std::to_string(Index) + " was refused the free place (" + Text(wantedLeft) + ", " +
                    Text(wantedTop) + ")");
        }
    }
}

void CheckedRelay::Image1_MouseUp(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) {
    CheckOffsets(Index, X, Y);
    RelayForm::Image1_MouseUp(Index, Button, Shift, X, Y);
    if (form_.Drag().DragIndexNo != NoBead) {
        Problem("a release left the hold on bead " + std::to_string(form_.Drag().DragIndexNo));
    }
}

// ---- The driver ----

InputDriver::InputDriver(StartLayout layout, DriveTally& tally)
    : tally_(tally),
      Image1_(Layout(layout)),
      toolkit_(Image1_),
      form_(toolkit_, Image1_),
      relay_(form_, Image1_, tally) {
    // As the window's load leaves it: no hold, shown, the count at 0, before the first pointer event.
    form_.StartUp();
    lastX_ = ClientWidth / 2.0;
    lastY_ = ClientHeight / 2.0;
}

double InputDriver::Coordinate(ChoiceSource& choices, bool horizontal) const {
    const double extent = horizontal ? ClientWidth : ClientHeight;
    const double sign = choices.Below(2) == 0 ? 1.0 : -1.0;
    switch (choices.Below(4)) {
    case 0:
        // Far out, on a logarithmic scale up to 2^45: past the 32-bit range.
        return sign * std::ldexp(1.0 + choices.Fraction(), static_cast<int>(choices.Below(45)));
    case 1: {
        // Next to an edge, from the origin or from a bead's corner.
        const double edge = EdgeMagnitudes[choices.Below(EdgeMagnitudes.size())];
        const std::uint32_t from = choices.Below(BeadCount + 1);
        if (from == BeadCount) {
            return sign * edge;
        }
        const Sprite& bead = Image1_(static_cast<std::int32_t>(from));
        return (horizontal ? bead.Left() : bead.Top()) + sign * edge;
    }
    case 2: {
        // Beyond single precision's range, and beyond any screen.
        constexpr std::array<double, 4> Huge{1e20, 3.5e38, 1e39, 1e300};
        return sign * Huge[choices.Below(Huge.size())];
    }
    default:
        // Around the window: the other axis of a far point.
        return -Margin + std::floor(choices.Fraction() * (extent + 2.0 * Margin + 1.0));
    }
}

InputStep InputDriver::Decode(ChoiceSource& choices) const {
    InputStep step;
    const std::uint32_t kind = choices.Below(40);
    if (kind < 10) {
        return step;
    }
    if (kind == 10) {
        step.sweeps = 2 + static_cast<std::int32_t>(choices.Below(63));
        return step;
    }
    step.kind = kind < 28 ? InputStep::Kind::Motion : kind < 34 ? InputStep::Kind::Press : InputStep::Kind::Release;
    step.button = Buttons[choices.Below(3)];
    const std::int16_t down = toolkit_.Router().ButtonsDown();
    if (step.kind == InputStep::Kind::Release && down != 0 && choices.Below(4) != 0) {
        // Mostly a button that is down: the lowest one from a chosen place on.
        std::uint32_t b = choices.Below(3);
        while ((down & Buttons[b]) == 0) {
            b = (b + 1) % 3;
        }
        step.button = Buttons[b];
    }
    step.shift = static_cast<std::int16_t>(choices.Below(8));

    const std::uint32_t where = choices.Below(64);
    if (where < 24) {
        // On a bead or just off its edge.
        const Sprite& bead = Image1_(static_cast<std::int32_t>(choices.Below(BeadCount)));
        step.x = bead.Left() + static_cast<double>(choices.Below(BeadSize + 80)) - 40.0;
        step.y = bead.Top() + static_cast<double>(choices.Below(BeadSize + 80)) - 40.0;
    } else if (where < 44) {
        // A short way from the last pointer position, as a drag goes.
        step.x = lastX_ + static_cast<double>(choices.Below(1201)) - 600.0;
        step.y = lastY_ + static_cast<double>(choices.Below(1201)) - 600.0;
    } else if (where < 54) {
        // Anywhere over the window.
        step.x = std::floor(choices.Fraction() * (ClientWidth + 1.0));
        step.y = std::floor(choices.Fraction() * (ClientHeight + 1.0));
    } else if (where < 62) {
        // Around the window, as a captured drag goes past its edges.
        step.x = -Margin + std::floor(choices.Fraction() * (ClientWidth + 2.0 * Margin + 1.0));
        step.y = -Margin + std::floor(choices.Fraction() * (ClientHeight + 2.0 * Margin + 1.0));
    } else {
        // Far beyond the window on one axis at least.
        step.x = Coordinate(choices, true);
        step.y = Coordinate(choices, false);
    }
    return step;
}

StepResult InputDriver::Take(const InputStep& step) {
    try {
        if (step.kind != InputStep::Kind::Sweep) {
            return Route(step);
        }
        for (std::int32_t sweep = 1; sweep <= step.sweeps; ++sweep) {
            StepResult result = Sweep();
            if (result.verdict == Verdict::Failed && step.sweeps > 1) {
                result.failure = "sweep " + std::to_string(sweep) + ": " + result.failure;
            }
            if (result.verdict != Verdict::Held) {
                return result;
            }
        }
        return {};
    } catch (const RuntimeError& error) {
        return Fail(std::string("a RuntimeError came where none can: ") + error.what());
    } catch (const std::exception& error) {
        return Fail(std::string("an exception that is not a RuntimeError: ") + error.what());
    } catch (...) {
        return Fail("an exception of unknown type");
    }
}

StepResult InputDriver::Sweep() {
    ++tally_.sweeps;
    const std::int32_t held = form_.Drag().DragIndexNo;
    const SpriteStore before = Image1_;
    const bool mayRaise = SweepMayRaise(before);

    // One pass of the run loop: the sweep, and a pump with nothing to deliver.
    std::string raised;
    ErrorKind raisedKind = ErrorKind::Toolkit;
    try {
        form_.RunPass();
    } catch (const RuntimeError& error) {
        raised = error.what();
        raisedKind = error.Kind();
        if (raised.empty()) {
            raised = "(no message)";
        }
    }
    if (!raised.empty()) {
        if (!mayRaise || !IsRangeError(raisedKind)) {
            return Fail("RuntimeError '" + raised + "' in a sweep from places where no value leaves its range");
        }
        ++tally_.sweepRaises;
        return {Verdict::Ended, {}};
    }

    bool movedAny = false;
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        if (SamePlace(std::as_const(Image1_)(k), before(k))) {
            continue;
        }
        movedAny = true;
        // The held bead is the pointer's alone; the others step to whole twips.
        if (k == held) {
            return Fail("the sweep moved the held " + PlaceText(before, k) + " to " + PlaceText(Image1_, k));
        }
        if (!Whole(Image1_(k).Left()) || !Whole(Image1_(k).Top())) {
            return Fail("the sweep stepped " + PlaceText(before, k) + " to " + PlaceText(Image1_, k) +
                        ", not a whole twip");
        }
    }
    if (movedAny) {
        ++tally_.movingSweeps;
    }
    if (std::string broken = BrokenInvariant(); !broken.empty()) {
        return Fail(std::move(broken));
    }
    return {};
}

StepResult InputDriver::Route(const InputStep& step) {
    const std::int16_t down = toolkit_.Router().ButtonsDown();
    if (step.kind == InputStep::Kind::Press) {
        ++tally_.presses;
    } else if (step.kind == InputStep::Kind::Release) {
        ++tally_.releases;
    } else {
        ++tally_.motions;
    }
    // A release of a button that is not down goes nowhere.
    const bool goesNowhere = step.kind == InputStep::Kind::Release && (down & step.button) == 0;
    const bool mayRaise = !goesNowhere && PointerMayRaise(Image1_, down, step.x, step.y);
    lastX_ = step.x;
    lastY_ = step.y;
    relay_.Pointer(step.x, step.y);

    std::string raised;
    ErrorKind raisedKind = ErrorKind::Toolkit;
    try {
        toolkit_.Queue(step);
        toolkit_.PumpEvents(relay_);
    } catch (const RuntimeError& error) {
        raised = error.what();
        raisedKind = error.Kind();
        if (raised.empty()) {
            raised = "(no message)";
        }
    }

    if (std::string problem = relay_.TakeProblem(); !problem.empty()) {
        return Fail(std::move(problem));
    }
    if (!raised.empty()) {
        if (!mayRaise || !IsRangeError(raisedKind)) {
            return Fail("RuntimeError '" + raised + "' where no offset leaves its range");
        }
        ++tally_.pointerRaises;
        return {Verdict::Ended, {}};
    }
    if (std::string broken = BrokenInvariant(); !broken.empty()) {
        return Fail(std::move(broken));
    }
    return {};
}

std::string InputDriver::BrokenInvariant() const {
    if (Image1_.CreationOrder().size() != static_cast<std::size_t>(BeadCount)) {
        return "the window has " + std::to_string(Image1_.CreationOrder().size()) + " beads";
    }
    for (std::int32_t a = 0; a <= LastBead; ++a) {
        if (!std::isfinite(Image1_(a).Left()) || !std::isfinite(Image1_(a).Top())) {
            return PlaceText(Image1_, a) + " is not finite";
        }
        for (std::int32_t b = a + 1; b <= LastBead; ++b) {
            if (Closer(Image1_(a).Left(), Image1_(a).Top(), Image1_(b).Left(), Image1_(b).Top(), Contact)) {
                const double apart = std::hypot(static_cast<double>(Image1_(a).Left()) - Image1_(b).Left(),
                                                static_cast<double>(Image1_(a).Top()) - Image1_(b).Top());
                return PlaceText(Image1_, a) + " and " + PlaceText(Image1_, b) + " are in contact, " + Text(apart) +
                       " twips apart";
            }
        }
    }
    return {};
}

SequenceResult DriveSequence(StartLayout layout, ChoiceSource& choices, std::int64_t maxSteps, DriveTally& tally) {
    SequenceResult result;
    ++tally.sequences;
    InputDriver driver(layout, tally);
    if (std::string broken = driver.BrokenInvariant(); !broken.empty()) {
        result.failed = true;
        result.failure = "the layout itself: " + broken;
        return result;
    }
    for (std::int64_t index = 0; index < maxSteps; ++index) {
        const InputStep step = driver.Decode(choices);
        // A step cut short by the end of the choices is not taken.
        if (choices.Dry()) {
            break;
        }
        result.history.push_back(step);
        ++result.steps;
        ++tally.steps;
        const StepResult outcome = driver.Take(step);
        if (outcome.verdict == Verdict::Failed) {
            result.failed = true;
            result.failedStep = index;
            result.failure = Describe(step) + ": " + outcome.failure;
            break;
        }
        if (outcome.verdict == Verdict::Ended) {
            break;
        }
    }
    return result;
}

}  // namespace korvelin::testing
