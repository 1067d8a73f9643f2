// The three pointer handlers of the bead sprites.
#include "drag.hpp"

#include "constants.hpp"
#include "ring.hpp"
#include "checked.hpp"

namespace korvelin {

void Image1_MouseDown(DragVariables& drag, std::int16_t Index, std::int16_t /*Button*/, std::int16_t /*Shift*/,
                      float X, float Y) {
    drag.DragIndexNo = Index;
    drag.GrabX = RoundToInt32(X);
    drag.GrabY = RoundToInt32(Y);
}

void Image1_MouseMove(const DragVariables& drag, SpriteStore& Image1, std::int16_t Index, std::int16_t Button,
                      std::int16_t /*Shift*/, float X, float Y) {
    if (Button == 0) {
        return;
    }
    // The bead that raised the event is carried, whichever bead the hold names.
    MovableSprite bead = Image1(Index);
    const double proposedTop = Finite((static_cast<double>(Y) + bead.Top()) - drag.GrabY);
    const double proposedLeft = Finite((static_cast<double>(X) + bead.Left()) - drag.GrabX);
    // The sprite keeps single precision: test the place it will really hold, so that
    // rounding can never bring it within the contact distance of another bead.
    const float left = ToSingle(proposedLeft);
    const float top = ToSingle(proposedTop);
    if (ObjectsPreInpoint(Image1, left, top, Index) == NoBead) {
        bead.MoveTo(left, top);
    }
}

void Image1_MouseUp(DragVariables& drag, std::int16_t /*Index*/, std::int16_t /*Button*/, std::int16_t /*Shift*/,
                    float /*X*/, float /*Y*/) {
    drag.DragIndexNo = NoBead;
}

}  // namespace korvelin
