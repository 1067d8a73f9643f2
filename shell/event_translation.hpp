// The one place where SDL events become the window's own events.
#pragma once

#include <cstdint>

#include "pointer_router.hpp"
#include "toolkit.hpp"

union SDL_Event;

namespace korvelin {

/// What an event asks of the toolkit beyond the handlers it ran: a repaint, or a look at the scale of the screen
/// the window is on now.
enum class EventOutcome { Handled, Repaint, Rescale };

/// The button set of one of SDL's button numbers; 0 for a button the handlers do not know.
std::int16_t ButtonSet(std::uint8_t sdlButton);

/// The modifier set of SDL's modifier state.
std::int16_t ShiftSet(std::uint16_t keyModifiers);

/// Runs the handlers one SDL event stands for. keyModifiers is SDL's modifier state as
/// of this event: key events bring it up to date, in order, and pointer events carry it.
/// Pointer positions are window pixels, handed on as twips: 15 twips a pixel at 96 dpi,
/// 15 / pixelScale on a screen scaled by pixelScale.
EventOutcome TranslateEvent(const SDL_Event& event, std::uint16_t& keyModifiers, PointerRouter& pointer,
                            FormEvents& form, double pixelScale);

}  // namespace korvelin
