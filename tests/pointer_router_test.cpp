// The router's hit test: a sprite's box takes its left and top edges and not its right and bottom ones.
#include <cstdint>

#include <gtest/gtest.h>

#include "form_stand_ins.hpp"
#include "pointer_router.hpp"
#include "pointer_sets.hpp"
#include "sprites.hpp"

namespace korvelin {
namespace {

// Which sprite each press went to; NoneHeard where none did.
class PressSpy final : public testing::QuietForm {
public:
    static constexpr std::int16_t NoneHeard = -1;
    std::int16_t pressed = NoneHeard;
    void Image1_MouseDown(std::int16_t Index, std::int16_t, std::int16_t, float, float) override { pressed = Index; }
};

TEST(PointerRouter, ABoxTakesItsLeftAndTopEdgesAndLeavesItsRightAndBottomOnes) {
    SpriteStore Image1;
    Image1.Create(0, 1000.0F, 2000.0F);
    constexpr double Side = SpriteStore::SpriteSize;
    struct Case {
        double x;
        double y;
        bool inside;
    };
    for (const Case c :
         {Case{1000, 2000, true}, Case{1000 + Side - 0.01, 2000 + Side - 0.01, true}, Case{1000 + Side, 2200, false},
          Case{999.99, 2200, false}, Case{1200, 1999.99, false}, Case{1200, 2000 + Side, false},
          Case{1000, 2000 + Side - 0.01, true}, Case{1000 + Side - 0.01, 2000, true}}) {
        PointerRouter router(Image1);
        PressSpy form;
        router.Press(LeftButton, 0, c.x, c.y, form);
        EXPECT_EQ(form.pressed, c.inside ? 0 : PressSpy::NoneHeard) << "(" << c.x << ", " << c.y << ")";
        router.Release(LeftButton, 0, c.x, c.y, form);
    }
}

TEST(PointerRouter, WhereBoxesOverlapThePressGoesToTheLastCreated) {
    SpriteStore Image1;
    Image1.Create(3, 1000.0F, 1000.0F);
    Image1.Create(1, 1200.0F, 1200.0F);
    PointerRouter router(Image1);
    PressSpy form;
    router.Press(LeftButton, 0, 1300, 1300, form);
    EXPECT_EQ(form.pressed, 1);
}

}  // namespace
}  // namespace korvelin
