// The placement preview in a running battle stands exactly where the hero it shows stands once
// placed on that square.
#include <gtest/gtest.h>

#include "vellum/display/Stage.h"
#include "vexil/battle/BattleField.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/creatures/DefenderSprite.h"

namespace com::corvanta::vexil::test {
namespace {

struct Box {
  double x, y, w, h;
  bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Box& b) {
  return o << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
}
// Where a sprite draws its frame.
Box drawnBox(const kite::KtSprite& s) {
  return {s.x - s.offset->x, s.y - s.offset->y, double(s.frameWidth), double(s.frameHeight)};
}

class BattleFieldPreviewTest : public BattleScreenFixture {};

TEST_F(BattleFieldPreviewTest, ThePreviewStandsWhereTheHeroIsThenPlaced) {
  auto s = openBattle();
  auto field = s->_battlefield;
  ASSERT_TRUE(field);
  s->setMaxPSI(1000, true);
  // An archer and a berserker: skins of different offsets.
  for (const auto& hero : {bow1, ox}) {
    SCOPED_TRACE(hero->get_handle());
    field->onSelectCharacter(hero);
    int32_t sx = -1, sy = -1;
    for (int32_t y = 2; y < field->heightInSquares && sx < 0; ++y)
      for (int32_t x = 2; x < field->widthInSquares && sx < 0; ++x)
        if (field->isSquareLegal(x, y)) sx = x, sy = y;
    ASSERT_GE(sx, 0);
    stage->setPointerPosition(field->get_x() + (sx + 0.5) * field->squareWidth,
                              field->get_y() + (sy + 0.5) * field->squareHeight);
    step(2);
    ASSERT_EQ(field->_mouseSquareX, sx);
    ASSERT_EQ(field->_mouseSquareY, sy);
    auto preview = field->_ghostToPlace;
    ASSERT_TRUE(preview && preview->visible);
    const Box shown = drawnBox(*preview);
    s->tryPlaceDefender(hero, sx, sy);
    step(30);
    auto placed = field->getDefender(hero);
    ASSERT_TRUE(placed);
    EXPECT_EQ(drawnBox(*placed), shown);
  }
}

}  // namespace
}  // namespace com::corvanta::vexil::test
