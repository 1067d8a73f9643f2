// The window, its sprites' painting, the timer and the event pump, on SDL2.
#include "sdl_toolkit.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <span>

#include <SDL.h>
#include <SDL_image.h>

#include "desktop_scale.hpp"
#include "event_translation.hpp"
#include "frame_centring.hpp"
#include "sdl_check.hpp"
#include "sdl_video.hpp"

namespace korvelin {
namespace {

// SDL's pump runs at least this often, whatever the cheap check says, ms.
constexpr std::uint64_t FullPumpIntervalMs = 2;
// Moves taken from the display's queue between two looks at the clock for the tick: some tens of microseconds.
constexpr int MovesBetweenTickLooks = 64;

void SetIcon(SDL_Window* window, std::span<const unsigned char> icon) {
    SDL_RWops* stream = SdlChecked(SDL_RWFromConstMem(icon.data(), static_cast<int>(icon.size())),
                                   "SDL_RWFromConstMem");
    // IMG_LoadICO_RW leaves its stream open.
    SDL_Surface* surface = IMG_LoadICO_RW(stream);
    SDL_RWclose(stream);
    SdlChecked(surface, "IMG_LoadICO_RW");
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

int StartPosition(const WindowDescription& description) {
    return description.centred ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED;
}

// Hidden until the load handler shows it, with the flags the display system asks for.
SDL_Window* CreateWindow(const WindowDescription& description, std::uint32_t flags) {
    const int position = StartPosition(description);
    const std::string caption(description.caption);
    return SdlChecked(SDL_CreateWindow(caption.c_str(), position, position,
                                       PixelsOf(static_cast<float>(description.clientWidth)),
                                       PixelsOf(static_cast<float>(description.clientHeight)),
                                       SDL_WINDOW_HIDDEN | flags),
                      "SDL_CreateWindow");
}

// The desktop's scale, or the largest below it at which the window, its frame included, fits the usable area
// of its screen, unless the backend's scale fits already. A window not yet shown first asks the window manager for
// its frame, where there is one to ask.
double WindowScale(SDL_Window* window, Backend& backend, std::int32_t clientWidth, std::int32_t clientHeight) {
    const ScreenScaling desktop = backend.ScreenScale();
    const double asked = desktop.scale;
    SDL_Rect usable{};
    if (asked == 1.0 || desktop.fitsTheRoomAlready ||
        SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &usable) != 0) {
        return asked;
    }
    const FrameBorders frame = backend.Frame();
    return FittingScale(asked, PixelsOf(static_cast<float>(clientWidth)), PixelsOf(static_cast<float>(clientHeight)),
                        usable.w - frame.Width(), usable.h - frame.Height());
}

// On a scaled screen the window takes as many screen pixels as the scale asks, still hidden.
void ScaleWindow(SDL_Window* window, const WindowDescription& description, double scale) {
    if (scale == 1.0) {
        return;
    }
    SDL_SetWindowSize(window, ScreenPixelsOf(static_cast<float>(description.clientWidth), scale),
                      ScreenPixelsOf(static_cast<float>(description.clientHeight), scale));
    const int position = StartPosition(description);
    SDL_SetWindowPosition(window, position, position);
}

}  // namespace

SdlToolkit::SdlToolkit(const WindowDescription& description, SpriteStore& sprites)
    : sprites_(sprites),
      pointer_(sprites),
      centred_(description.centred),
      clientWidth_(description.clientWidth),
      clientHeight_(description.clientHeight),
      timer1_(0, description.timerIntervalMs),
      presentCost_(description.timerIntervalMs / 2) {
    backend_ = StartVideo();
    try {
        window_ = CreateWindow(description, backend_->RequestedWindow().flags);
        backend_->Attach(window_);
        inputWatch_ = backend_->WatchOnInput();
        // Where the backend's look for input is one flag, a pass with the flag down and no read of the clock due
        // would find nothing to do here.
        if (inputWatch_.flag != nullptr) {
            SkipIdlePumps(clock_, *inputWatch_.flag);
        }
        scale_ = WindowScale(window_, *backend_, clientWidth_, clientHeight_);
        ScaleWindow(window_, description, scale_);
        SetIcon(window_, description.icon);
        painter_ = std::make_unique<SpritePainter>(window_, *backend_, description.background,
                                                   description.spritePicture, description.spriteDesign, scale_);
        missed_ = std::make_unique<MissedReleases>(window_, *backend_, scale_);
    } catch (...) {
        Close();
        throw;
    }
    keyModifiers_ = static_cast<std::uint16_t>(SDL_GetModState());
    // Timer1 runs from the moment the window is built.
    timer1_ = IntervalTimer(backend_->NowMs(), description.timerIntervalMs);
}

SdlToolkit::~SdlToolkit() { Close(); }

void SdlToolkit::Close() {
    missed_.reset();
    painter_.reset();
    backend_.reset();
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    StopVideo();
}

void SdlToolkit::Show() {
    const bool frameKnown = !centred_ || CentreFrame(window_, *backend_);
    backend_->ShowWindow();
    // A window manager that would not say beforehand what frame it gives has given it now: the
    // window moves once, to where its frame is centred.
    if (!frameKnown) {
        SDL_PumpEvents();
        CentreFrame(window_, *backend_);
    }
    painter_->Invalidate();
    painter_->PaintIfNeeded(sprites_, backend_->NowMs());
}

void SdlToolkit::SetCaption(const std::string& text) {
    errno = 0;
    SDL_SetWindowTitle(window_, text.c_str());
    const int error = errno;
    const std::optional<std::string> missing = backend_->CaptionMissing(text, error);
    backend_->CheckWindow();
    if (missing) {
        Raise(ErrorKind::Toolkit, "SDL_SetWindowTitle failed: the title bar does not show \"" + text + "\"" +
                                      (missing->empty() ? "" : " (" + *missing + ")"));
    }
}

void SdlToolkit::PumpWhatIsDue(FormEvents& form) {
    const std::uint64_t now = clock_.Now([this] { return backend_->NowMs(); });
    // Most passes find nothing waiting; SDL's own pump would cost several sweeps each time.
    const bool timeMoved = clock_.JustRead();
    const bool inputMayWait = backend_->InputMayWait();
    if (inputMayWait || now >= nextFullPumpMs_) {
        nextFullPumpMs_ = now + FullPumpIntervalMs;
        DrainEvents(form, now);
        backend_->Drained();
        // Handlers may have taken a while: the next pass looks at the clock again.
        clock_.ReadNextPass();
    } else if (!timeMoved) {
        // No event and the same time as the last pass: no release to ask after, no tick, no refresh due, and the
        // painter's look at the sprites waits for the next read, at most a quarter of a millisecond away.
        return;
    }
    missed_->Poll(ShiftSet(keyModifiers_), pointer_, form, now);
    TickIfDue(form, now);
    Paint(now);
    backend_->CheckWindow();
}

void SdlToolkit::TickIfDue(FormEvents& form, std::uint64_t nowMs) {
    if (timer1_.TakeTick(nowMs)) {
        form.Timer1_Timer();
    }
}

void SdlToolkit::Paint(std::uint64_t nowMs) {
    // A present may wait for the server's answer (SDL's window surface syncs after putting the picture), which under
    // a flood of input may take many milliseconds. None starts when the tick falls due before a present's expected
    // time would be up: the picture waits for the pass after the tick rather than the tick for the picture.
    if (timer1_.DueWithin(nowMs, presentCost_.Ms() + 1)) {
        return;
    }
    const std::uint64_t presents = painter_->Presents();
    painter_->PaintIfNeeded(sprites_, nowMs);
    if (painter_->Presents() != presents) {
        presentCost_.Note(painter_->LastPresentTookMs());
        clock_.ReadNextPass();
    }
}

void SdlToolkit::DrainEvents(FormEvents& form, std::uint64_t nowMs) {
    const int waiting = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    SdlChecked(waiting, "SDL_PeepEvents");
    if (waiting == 0) {
        TakeLeadingMoves(form, nowMs);
    }
    backend_->PumpSdl();
    // The events pending now, and not those that keep coming while they are handled: a flood of
    // input cannot hold one pass for ever, and what comes meanwhile waits, in order, for the next.
    int left = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    SdlChecked(left, "SDL_PeepEvents");
    SDL_Event events[64];
    while (left > 0) {
        const int taken = SDL_PeepEvents(events, std::min(left, static_cast<int>(std::size(events))), SDL_GETEVENT,
                                         SDL_FIRSTEVENT, SDL_LASTEVENT);
        SdlChecked(taken, "SDL_PeepEvents");
        if (taken == 0) {
            return;
        }
        left -= taken;
        for (const SDL_Event& event : std::span(events, static_cast<std::size_t>(taken))) {
            HandleEvent(event, form, nowMs);
        }
        // A long drain does not hold the tick back.
        TickIfDue(form, backend_->NowMs());
    }
}

void SdlToolkit::TakeLeadingMoves(FormEvents& form, std::uint64_t nowMs) {
    // SDL hands a move on unchanged only while it captures the pointer for a hold; with no button held, a move
    // changes nothing but SDL's idea of the pointer, which the run's last move, left to SDL, puts right. Otherwise
    // (a hold without the capture, whose moves SDL keeps inside the window) every move goes through SDL.
    const bool asSdlWould = pointer_.ButtonsDown() == 0 ||
                            (SDL_GetWindowFlags(window_) & SDL_WINDOW_MOUSE_CAPTURE) != 0;
    if (!asSdlWould) {
        return;
    }
    // SDL drops a move to where the pointer already is; so are they dropped here.
    int lastX = 0;
    int lastY = 0;
    SDL_GetMouseState(&lastX, &lastY);
    int sinceLook = 0;
    backend_->TakeLeadingMoves([&](int x, int y) {
        // A long run does not hold the tick back.
        if (++sinceLook == MovesBetweenTickLooks) {
            sinceLook = 0;
            TickIfDue(form, backend_->NowMs());
        }
        if (x == lastX && y == lastY) {
            return;
        }
        lastX = x;
        lastY = y;
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = SDL_GetWindowID(window_);
        move.motion.x = x;
        move.motion.y = y;
        HandleEvent(move, form, nowMs);
    });
}

void SdlToolkit::HandleEvent(const SDL_Event& event, FormEvents& form, std::uint64_t nowMs) {
    missed_->Before(event, ShiftSet(keyModifiers_), pointer_, form, nowMs);
    const EventOutcome outcome = TranslateEvent(event, keyModifiers_, pointer_, form, scale_);
    if (outcome == EventOutcome::Repaint) {
        painter_->Invalidate();
    } else if (outcome == EventOutcome::Rescale) {
        Rescale();
    }
}

void SdlToolkit::Rescale() {
    const double scale = WindowScale(window_, *backend_, clientWidth_, clientHeight_);
    if (scale == scale_) {
        return;
    }
    scale_ = scale;
    // Where it is: only the size changes.
    SDL_SetWindowSize(window_, ScreenPixelsOf(static_cast<float>(clientWidth_), scale_),
                      ScreenPixelsOf(static_cast<float>(clientHeight_), scale_));
    painter_->Rescale(scale_);
    missed_ = std::make_unique<MissedReleases>(window_, *backend_, scale_);
}

void SdlToolkit::HandOverRunLoop(PassLoop& loop) { backend_->HandOverRunLoop(loop, clock_); }

void SdlToolkit::EndProgram() {
    Close();
    std::exit(EXIT_SUCCESS);
}

}  // namespace korvelin
