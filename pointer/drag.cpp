// The three pointer handlers of the bead sprites.
#include "pointer/drag.hpp"

#include "ring/constants.hpp"
#include "ring/ring.hpp"
#include "shell/checked.hpp"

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
    Sprite& bead = Image1(Index);
    const double proposedTop = Finite((static_cast<double>(Y) + bead.Top()) - drag.GrabY);
    const double proposedLeft = Finite((static_cast<double>(X) + bead.Left()) - drag.GrabX);
    if (ObjectsPreInpoint(Image1, proposedLeft, proposedTop, Index) == NoBead) {
        bead.Move(ToSingle(proposedLeft), proposedTop);
    }
}

void Image1_MouseUp(DragVariables& drag, std::int16_t /*Index*/, std::int16_t /*Button*/, std::int16_t /*Shift*/,
                    float /*X*/, float /*Y*/) {
    drag.DragIndexNo = NoBead;
}

}  // namespace korvelin
