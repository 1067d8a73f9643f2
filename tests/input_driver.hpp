// Drives the real window logic with pointer input and sweeps, checking simple invariants after every step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "form1.hpp"
#include "form_stand_ins.hpp"
#include "input_choices.hpp"
#include "pointer_router.hpp"
#include "sprites.hpp"
#include "toolkit.hpp"

namespace korvelin::testing {

/// The places a sequence starts from.
enum class StartLayout {
    /// The window's starting ring.
    Starting,
    /// The starting ring swept with no hold until it rests: pulled tight.
    Rest,
    /// The starting ring moved out by 2^28 twips on both axes, where single precision
    /// keeps only every 32nd twip: the ring's arithmetic far from the window.
    Far,
};

/// One input to the window: sweeps of the run loop, or a pointer event in client twips.
struct InputStep {
    enum class Kind : std::uint8_t { Sweep, Press, Release, Motion };
    Kind kind = Kind::Sweep;
    /// How many sweeps in a row, each checked: the run loop sweeps many times between two
    /// pointer events, and long runs bring the ring to rest around a hold.
    std::int32_t sweeps = 1;
    std::int16_t button = 0;
    std::int16_t shift = 0;
    double x = 0.0;
    double y = 0.0;
};

[[nodiscard]] std::string Describe(const InputStep& step);

/// How far a sequence got, and what was seen on the way; summed over sequences.
struct DriveTally {
    std::uint64_t sequences = 0;
    std::uint64_t steps = 0;
    std::uint64_t sweeps = 0;
    std::uint64_t presses = 0;
    std::uint64_t releases = 0;
    std::uint64_t motions = 0;
    /// Motions with a button down that carried a bead, and those the contact test refused.
    std::uint64_t carries = 0;
    std::uint64_t refusedCarries = 0;
    /// Sweeps that moved some bead.
    std::uint64_t movingSweeps = 0;
    /// Sequences that a RuntimeError ended where a value may leave its range, by the step that raised.
    std::uint64_t sweepRaises = 0;
    std::uint64_t pointerRaises = 0;
};

/// A toolkit with no window: its pump hands the one pointer event queued for it to the
/// pointer router, as the SDL toolkit hands on the events it drains. It shows nothing,
/// keeps no caption and never ticks.
class PointerToolkit final : public Toolkit {
public:
    explicit PointerToolkit(const SpriteStore& Image1) : router_(Image1) {}

    /// The pointer event the next pump delivers.
    void Queue(const InputStep& step) { queued_ = step; }

    void Show() override {}
    void SetCaption(const std::string& /*text*/) override {}
    void PumpWhatIsDue(FormEvents& form) override;
    void HandOverRunLoop(PassLoop& /*loop*/) override {}
    /// Pointer input never ends the program: reaching this is a fault the driver reports.
    [[noreturn]] void EndProgram() override;

    [[nodiscard]] const PointerRouter& Router() const { return router_; }

private:
    PointerRouter router_;
    std::optional<InputStep> queued_;
};

/// The handlers the router raises, checked on their way to the real Form1: the offset each
/// is handed is the pointer's from the sprite's corner, a press grabs at that offset, a carry
/// puts the grab point under the pointer and only where no other bead stands within the
/// contact distance, a refused carry had no free place to go to, and a release ends the hold.
class CheckedRelay final : public RelayForm {
public:
    CheckedRelay(Form1& form, SpriteStore& Image1, DriveTally& tally)
        : RelayForm(form), form_(form), Image1_(Image1), tally_(tally) {}

    /// The client point of the pointer event being routed.
    void Pointer(double x, double y) {
        x_ = x;
        y_ = y;
    }
    /// The first fault seen since the last call, or empty; clears it.
    std::string TakeProblem();

    void Form_Unload(std::int16_t& Cancel) override;
    void Image1_MouseDown(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) override;
    void Image1_MouseMove(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) override;
    void Image1_MouseUp(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X, float Y) override;

private:
    void CheckOffsets(std::int16_t Index, float X, float Y);
    void Problem(const std::string& what);

    Form1& form_;
    SpriteStore& Image1_;
    DriveTally& tally_;
    double x_ = 0.0;
    double y_ = 0.0;
    std::string problem_;
};

/// What a step came to.
enum class Verdict {
    /// Every invariant holds; the sequence goes on.
    Held,
    /// A RuntimeError, where the bounds allow one, ended the sequence as it ends the program.
    Ended,
    /// An invariant broke, or a RuntimeError came unjustified, or a value that must raise did not.
    Failed,
};

struct StepResult {
    Verdict verdict = Verdict::Held;
    std::string failure;
};

/// The window as the program runs it, the real Form1 on a toolkit that only routes pointer
/// input: sweeps are passes of its run loop, pointer events go through its pump.
class InputDriver {
public:
    explicit InputDriver(StartLayout layout, DriveTally& tally);
    InputDriver(const InputDriver&) = delete;
    InputDriver& operator=(const InputDriver&) = delete;

    /// The next step, built from choices: mostly pointer input on and near the beads and the
    /// last pointer position, some across the window and around it, some far beyond it.
    [[nodiscard]] InputStep Decode(ChoiceSource& choices) const;
    /// Takes the step and checks the invariants.
    [[nodiscard]] StepResult Take(const InputStep& step);

    /// Fourteen beads with finite places, no two closer than the contact distance; empty
    /// when that holds, otherwise what broke.
    [[nodiscard]] std::string BrokenInvariant() const;

private:
    StepResult Sweep();
    StepResult Route(const InputStep& step);
    /// One coordinate of a far point: far out, next to a range's edge, beyond single
    /// precision, or (for the other axis) around the window.
    [[nodiscard]] double Coordinate(ChoiceSource& choices, bool horizontal) const;

    DriveTally& tally_;
    SpriteStore Image1_;
    PointerToolkit toolkit_;
    Form1 form_;
    CheckedRelay relay_;
    double lastX_ = 0.0;
    double lastY_ = 0.0;
};

/// Where a sequence stopped.
struct SequenceResult {
    std::int64_t steps = 0;
    bool failed = false;
    /// The failing step's index, its description, what broke, and the steps before it.
    std::int64_t failedStep = -1;
    std::string failure;
    std::vector<InputStep> history;
};

/// Runs one sequence of at most maxSteps steps from layout, until the choices run dry,
/// a justified RuntimeError ends it, or a step fails.
[[nodiscard]] SequenceResult DriveSequence(StartLayout layout, ChoiceSource& choices, std::int64_t maxSteps,
                                           DriveTally& tally);

}  // namespace korvelin::testing
