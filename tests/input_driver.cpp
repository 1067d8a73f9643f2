// The input driver: decoding choices into steps, taking them as the window would, and the checks after each.
#include "input_driver.hpp"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "bead_fixture.hpp"
#include "form1_description.hpp"
#include "rest_ring.hpp"
#include "raise_bounds.hpp"
#include "constants.hpp"
#include "sweep.hpp"
#include "checked.hpp"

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
constexpr std::array<double, 16> EdgeMagnitudes{
    0x1p24,        0x1p24 + 1.0, 2147483648.0 - 256.0, 2147483648.0 - 129.0, 2147483647.0, 2147483647.5,
    2147483648.0,  2147483649.0, 2147483648.0 + 128.0, 2147483648.0 + 256.0, 0x1p32,       15.0 * 0x1p31,
    0x1p53,        1e30,         3.4e38,               3.5e38};

constexpr std::array<std::int16_t, 3> Buttons{LeftButton, RightButton, MiddleButton};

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

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// The largest rounding error of a double value brought to single precision.
double SingleRounding(double value) { return std::fabs(value) * 0x1p-24 + static_cast<double>(FLT_TRUE_MIN); }

const SpriteStore& FarRing() {
    static const SpriteStore far = [] {
        SpriteStore Image1 = StartingRing();
        for (std::int32_t k = 0; k <= LastBead; ++k) {
            MovableSprite bead = Image1(k);
            bead.Move(bead.Left() + 0x1p28F, static_cast<double>(bead.Top() + 0x1p28F));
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

DriveTally& DriveTally::operator+=(const DriveTally& other) {
    sequences += other.sequences;
    steps += other.steps;
    sweeps += other.sweeps;
    presses += other.presses;
    releases += other.releases;
    motions += other.motions;
    carries += other.carries;
    refusedCarries += other.refusedCarries;
    movingSweeps += other.movingSweeps;
    sweepRaises += other.sweepRaises;
    pointerRaises += other.pointerRaises;
    return *this;
}

// ---- The handlers ----

std::string ForwardingForm::TakeProblem() {
    std::string problem;
    problem.swap(problem_);
    return problem;
}

void ForwardingForm::Problem(const std::string& what) {
    if (problem_.empty()) {
        problem_ = what;
    }
}

void ForwardingForm::Form_Unload(std::int16_t& /*Cancel*/) {
    // The router never closes the window; a close here would be a wrong turn.
    Problem("Form_Unload was raised by pointer input");
}

// The router hands over the pointer's offset from the sprite's corner, in single precision.
void ForwardingForm::CheckOffsets(std::int16_t Index, float X, float Y) {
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

void ForwardingForm::Image1_MouseDown(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) {
    CheckOffsets(Index, X, Y);
    korvelin::Image1_MouseDown(drag_, Index, Button, Shift, X, Y);
    // The grab point is the offset rounded to whole twips; anything farther was wrapped.
    if (drag_.DragIndexNo != Index || !(std::fabs(drag_.GrabX - static_cast<double>(X)) <= 0.5) ||
        !(std::fabs(drag_.GrabY - static_cast<double>(Y)) <= 0.5)) {
        Problem("a press at offset (" + Text(X) + ", " + Text(Y) + ") on bead " + std::to_string(Index) +
                " left the hold " + std::to_string(drag_.DragIndexNo) + " grabbed at (" +
                std::to_string(drag_.GrabX) + ", " + std::to_string(drag_.GrabY) + ")");
    }
}

void ForwardingForm::Image1_MouseMove(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) {
    CheckOffsets(Index, X, Y);
    const float oldLeft = Image1_(Index).Left();
    const float oldTop = Image1_(Index).Top();
    korvelin::Image1_MouseMove(drag_, Image1_, Index, Button, Shift, X, Y);
    const float newLeft = Image1_(Index).Left();
    const float newTop = Image1_(Index).Top();
    const bool moved = Bits(newLeft) != Bits(oldLeft) || Bits(newTop) != Bits(oldTop);
    if (Button == 0) {
        if (moved) {
            Problem("a motion with no button down moved bead " + std::to_string(Index));
        }
        return;
    }
    // A carry puts the grab point under the pointer, to single precision.
    const double wantedLeft = (static_cast<double>(X) + oldLeft) - drag_.GrabX;
    const double wantedTop = (static_cast<double>(Y) + oldTop) - drag_.GrabY;
    if (moved) {
        ++tally_.carries;
        if (!(std::fabs(newLeft - wantedLeft) <= 2.0 * SingleRounding(wantedLeft)) ||
            !(std::fabs(newTop - wantedTop) <= 2.0 * SingleRounding(wantedTop))) {
            Problem("bead " + std::to_string(Index) + " was carried to (" + Text(newLeft) + ", " + Text(newTop) +
                    ") for the place (" + Text(wantedLeft) + ", " + Text(wantedTop) + ")");
        }
    } else if (wantedLeft != oldLeft || wantedTop != oldTop) {
        ++tally_.refusedCarries;
    }
}

void ForwardingForm::Image1_MouseUp(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) {
    CheckOffsets(Index, X, Y);
    korvelin::Image1_MouseUp(drag_, Index, Button, Shift, X, Y);
    if (drag_.DragIndexNo != NoBead) {
        Problem("a release left the hold on bead " + std::to_string(drag_.DragIndexNo));
    }
}

// ---- The driver ----

InputDriver::InputDriver(StartLayout layout, DriveTally& tally)
    : tally_(tally),
      Image1_(Layout(layout)),
      router_(Image1_),
      form_(Image1_, drag_, tally) {
    // As the window's start-up leaves it: no hold before the first pointer event.
    drag_.DragIndexNo = NoBead;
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
    const std::int16_t down = router_.ButtonsDown();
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
    const std::int32_t held = drag_.DragIndexNo;
    const SpriteStore before = Image1_;

    // The same sweep bead by bead, each step judged by the bounds on the places it starts from.
    SpriteStore reference = Image1_;
    std::int32_t raisingBead = NoBead;
    bool justified = false;
    for (std::int32_t n = 0; n <= LastBead; ++n) {
        if (n == held) {
            continue;
        }
        const RaiseBound bound = SweepStepBound(reference, n);
        try {
            static_cast<void>(StepBead(reference, n));
        } catch (const RuntimeError&) {
            raisingBead = n;
            justified = bound.may;
            break;
        }
        if (bound.must) {
            return Fail("bead " + std::to_string(n) + "'s step went through though a value left the int32 range; " +
                        "before it " + PlaceText(before, n));
        }
    }

    // The sweep as the window runs it.
    std::string raised;
    ErrorKind raisedKind = ErrorKind::Toolkit;
    try {
        sweep_.MoveObjects(Image1_, held);
    } catch (const RuntimeError& error) {
        raised = error.what();
        raisedKind = error.Kind();
        if (raised.empty()) {
            raised = "(no message)";
        }
    }

    if (raised.empty() != (raisingBead == NoBead)) {
        return Fail(raised.empty() ? "the sweep went through but bead " + std::to_string(raisingBead) +
                                         "'s step alone raised"
                                   : "the sweep raised '" + raised + "' but its steps one by one did not");
    }
    if (!Image1_.SamePlacesAs(reference)) {
        for (std::int32_t k = 0; k <= LastBead; ++k) {
            if (Bits(Image1_(k).Left()) != Bits(reference(k).Left()) ||
                Bits(Image1_(k).Top()) != Bits(reference(k).Top())) {
                return Fail("the sweep left " + PlaceText(Image1_, k) + " where its steps one by one left " +
                            PlaceText(reference, k));
            }
        }
    }
    if (!raised.empty()) {
        if (!justified || !IsRangeError(raisedKind)) {
            return Fail("RuntimeError '" + raised + "' in bead " + std::to_string(raisingBead) +
                        "'s step, where no value leaves its range; before it " + PlaceText(before, raisingBead));
        }
        ++tally_.sweepRaises;
        return {Verdict::Ended, {}};
    }

    if (!Image1_.SamePlacesAs(before)) {
        ++tally_.movingSweeps;
    }
    for (std::int32_t k = 0; k <= LastBead; ++k) {
        if (k == held) {
            if (Bits(Image1_(k).Left()) != Bits(before(k).Left()) || Bits(Image1_(k).Top()) != Bits(before(k).Top())) {
                return Fail("the sweep moved the held " + PlaceText(before, k) + " to " + PlaceText(Image1_, k));
            }
        } else if (!(std::fabs(Image1_(k).Left()) <= SteppedPlaceLimit) ||
                   !(std::fabs(Image1_(k).Top()) <= SteppedPlaceLimit)) {
            return Fail("the sweep stepped " + PlaceText(Image1_, k) + ", beyond what its int32 conversions allow");
        }
    }
    if (std::string broken = BrokenInvariant(); !broken.empty()) {
        return Fail(std::move(broken));
    }
    return {};
}

StepResult InputDriver::Route(const InputStep& step) {
    const std::int16_t down = router_.ButtonsDown();
    PointerAction action = PointerAction::Motion;
    if (step.kind == InputStep::Kind::Press) {
        action = PointerAction::Press;
        ++tally_.presses;
    } else if (step.kind == InputStep::Kind::Release) {
        action = PointerAction::Release;
        ++tally_.releases;
    } else {
        ++tally_.motions;
    }
    const bool mayRaise = PointerMayRaise(Image1_, drag_, action, step.button, down, step.x, step.y);
    lastX_ = step.x;
    lastY_ = step.y;
    form_.Pointer(step.x, step.y);

    std::string raised;
    ErrorKind raisedKind = ErrorKind::Toolkit;
    try {
        switch (action) {
        case PointerAction::Press:
            router_.Press(step.button, step.shift, step.x, step.y, form_);
            break;
        case PointerAction::Release:
            router_.Release(step.button, step.shift, step.x, step.y, form_);
            break;
        case PointerAction::Motion:
            router_.Motion(step.shift, step.x, step.y, form_);
            break;
        }
    } catch (const RuntimeError& error) {
        raised = error.what();
        raisedKind = error.Kind();
        if (raised.empty()) {
            raised = "(no message)";
        }
    }

    if (std::string problem = form_.TakeProblem(); !problem.empty()) {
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
            const double dx = static_cast<double>(Image1_(a).Left()) - Image1_(b).Left();
            const double dy = static_cast<double>(Image1_(a).Top()) - Image1_(b).Top();
            if (dx * dx + dy * dy < ContactDistanceSquared) {
                return PlaceText(Image1_, a) + " and " + PlaceText(Image1_, b) + " are in contact, " +
                       Text(std::sqrt(dx * dx + dy * dy)) + " twips apart";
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
