// Pressing, carrying and releasing a bead with the pointer.
#pragma once

#include <cstdint>

#include "sprites.hpp"

namespace korvelin {

/// The window-level variables of a hold.
struct DragVariables {
    /// The bead the pointer holds, or NoBead; the sweep leaves this bead alone. Like every
    /// window-level variable it is 0 until first set: the window's load sets NoBead.
    std::int32_t DragIndexNo = 0;
    /// The press point inside the held bead, twips from its top-left corner.
    std::int32_t GrabX = 0;
    std::int32_t GrabY = 0;
};

/// A press with any button on bead Index starts (or replaces) a hold.
void Image1_MouseDown(DragVariables& drag, std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X,
                      float Y);

/// With a button down, carries bead Index so the grab point sits under the pointer,
/// but only to a place where it touches no other bead; otherwise it stays put.
void Image1_MouseMove(const DragVariables& drag, SpriteStore& Image1, std::int16_t Index, std::int16_t Button,
                      std::int16_t Shift, float X, float Y);

/// A release of any button, on any bead, ends the hold.
void Image1_MouseUp(DragVariables& drag, std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X,
                    float Y);

}  // namespace korvelin
