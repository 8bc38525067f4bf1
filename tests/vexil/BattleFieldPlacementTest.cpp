#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/display/shapes/KtShape.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/mouse/KtMouse.h"
#include "loom/ui/Mouse.h"
#include "vexil/BattleFieldInteractionFixture.h"
#include "vexil/party/Character.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellIcon.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BlendMode;
using Names = std::vector<std::string>;

class PlacementTest : public test::FieldFixture {
 protected:
  // The hero chosen and the pointer on the square's centre.
  Ref<Character> chooseHeroAt(int32_t x, int32_t y) {
    auto hero = knight("ada");
    f->onSelectCharacter(hero);
    pointer.moveTo(centre(x), centre(y));
    return hero;
  }
  Ref<Spell> spell(bool anywhere) {
    auto s = make<Spell>();
    s->str_id = "zap";
    s->placeAnywhere = anywhere;
    return s;
  }
  static std::pair<int32_t, int32_t> params(const test::FieldScreen::Seen& seen) {
    auto list = seen.params;
    EXPECT_TRUE(list);
    if (!list || list->size() != 2) return {-9, -9};
    return {list->at(0).asInt(), list->at(1).asInt()};
  }
};

TEST_F(PlacementTest, GhostFollowsThePointerWhiteWhenTheSummonWouldSucceed) {
  auto [x, y] = firstSquare(1);
  chooseHeroAt(x, y);
  EXPECT_EQ(f->_mouseSquareX, x);
  EXPECT_TRUE(f->_ghostToPlace->visible);
  EXPECT_EQ(f->_ghostToPlace->x, x * SQUARE);
  EXPECT_EQ(f->_ghostToPlace->y, y * SQUARE - 1) << "where a hero placed there stands";
  EXPECT_EQ(f->_ghostToPlace->color, 0xFFFFFFu);
  EXPECT_EQ(f->_ghostToPlace->blend, BlendMode::Add);
  ASSERT_TRUE(f->_rangePreview);
  EXPECT_TRUE(f->_rangePreview->visible);
  EXPECT_EQ(f->_rangePreview->color, 0xFFFFFFu);
  EXPECT_EQ(f->_rangePreview->blend, BlendMode::Normal);
  // Centred on the square.
  EXPECT_EQ(f->_rangePreview->x + f->_rangePreview->width / 2, centre(x));
  EXPECT_EQ(f->_rangePreview->y + f->_rangePreview->height / 2, centre(y));
  EXPECT_FALSE(f->_needPSI->visible);
}

TEST_F(PlacementTest, GhostTurnsRedOnBlockedSquaresAndShortPsi) {
  auto [bx, by] = firstSquare(0);
  chooseHeroAt(bx, by);
  EXPECT_EQ(f->_ghostToPlace->color, 0xFF0000u);
  EXPECT_EQ(f->_ghostToPlace->blend, BlendMode::Normal);
  EXPECT_EQ(f->_rangePreview->color, 0xFF0000u);
  EXPECT_EQ(f->_rangePreview->blend, BlendMode::Normal);

  // A defender on a legal square blocks it, a dying one too.
  auto [x, y] = firstSquare(1);
  defender(x, y)->dying = true;
  pointer.moveTo(centre(x), centre(y));
  EXPECT_EQ(f->_ghostToPlace->color, 0xFF0000u);
  f->_defenders.clear();
  pointer.moveTo(centre(bx), centre(by));
  pointer.moveTo(centre(x), centre(y));
  EXPECT_EQ(f->_ghostToPlace->color, 0xFFFFFFu);

  // Short of psi: red, and the need-psi text on the square. A cost equal to the psi is paid.
  battle->psi = 9;
  f->refreshPSI(9);
  EXPECT_EQ(f->_ghostToPlace->color, 0xFF0000u);
  EXPECT_TRUE(f->_needPSI->visible);
  EXPECT_EQ(f->_needPSI->x, x * SQUARE);
  EXPECT_EQ(f->_needPSI->y, y * SQUARE);
  // The forced redraw keeps the place and lets the psi alone decide the colour.
  battle->psi = 10;
  f->refreshPSI(10);
  EXPECT_EQ(f->_ghostToPlace->color, 0xFFFFFFu);
  EXPECT_EQ(f->_ghostToPlace->blend, BlendMode::Add);
  EXPECT_FALSE(f->_needPSI->visible);
  EXPECT_EQ(f->_ghostToPlace->x, x * SQUARE);

  // A hero cooling down is red even with psi enough.
  f->_selectedChar->cooling_down = true;
  pointer.moveTo(centre(x + 1), centre(y));
  if (legal(x + 1, y)) { EXPECT_EQ(f->_ghostToPlace->color, 0xFF0000u); }

  // Off the map: ghost, preview and text go until the pointer is back on a square.
  battle->psi = 0;
  f->refreshPSI(0);
  pointer.moveTo(700, 500);
  EXPECT_FALSE(f->_ghostToPlace->visible);
  EXPECT_FALSE(f->_rangePreview->visible);
  EXPECT_FALSE(f->_needPSI->visible);
  pointer.step();
  EXPECT_FALSE(f->_ghostToPlace->visible);
  pointer.moveTo(centre(x), centre(y));
  EXPECT_TRUE(f->_ghostToPlace->visible);
}

TEST_F(PlacementTest, SpellCursorFollowsThePointerAndKnowsOffTheMap) {
  struct Case {
    int32_t mx, my;
    bool overButton, illegal;
  };
  for (auto c : {Case{-1, -1, false, true}, Case{-1, -1, true, false}, Case{3, -1, false, true},
                 Case{3, 2, false, false}, Case{3, 2, true, false}}) {
    f->setMouseSquareLoc(c.mx, c.my, 0, 0);
    f->mouseIsOverSpellButton = c.overButton;
    EXPECT_EQ(f->isSpellIllegal(), c.illegal) << c.mx << "," << c.my << " " << c.overButton;
  }
  f->mouseIsOverSpellButton = false;
  f->onSelectSpell(spell(false), 20);
  pointer.moveTo(100.6, 50.2);
  EXPECT_FALSE(f->_ghostSpell->illegal);
  EXPECT_EQ(f->_ghostSpell->x, 100);
  EXPECT_EQ(f->_ghostSpell->y, 50);
  pointer.moveTo(700, 50);
  EXPECT_TRUE(f->_ghostSpell->illegal);
}

TEST_F(PlacementTest, ClicksPlaceTheChosenHeroOnLegalSquaresOnly) {
  auto hero = knight("ada");
  f->onSelectCharacter(hero);
  auto [x, y] = firstSquare(1);
  pointer.screen->seen.clear();
  pointer.click(centre(x), centre(y));
  ASSERT_EQ(events(), (Names{"place_defender"}));
  EXPECT_EQ(last().data.asObject(), hero);
  EXPECT_EQ(params(last()), std::pair(x, y));
  EXPECT_TRUE(last().name == "place_defender");
  // Nothing is spent or built here.
  EXPECT_TRUE(f->_defenders.empty());
  EXPECT_EQ(battle->psi, 20);

  pointer.screen->seen.clear();
  auto [bx, by] = firstSquare(0);
  pointer.click(centre(bx), centre(by));
  EXPECT_TRUE(events().empty());
  defender(x, y);
  pointer.click(centre(x), centre(y));
  EXPECT_TRUE(events().empty());
  // Off the map: nothing.
  f->setMouseSquareLoc(-1, -1, 0, 0);
  f->tryPlaceDefender(hero);
  EXPECT_TRUE(events().empty());
}

TEST_F(PlacementTest, SquareLegality) {
  auto [x, y] = firstSquare(1);
  auto [bx, by] = firstSquare(0);
  EXPECT_TRUE(f->isSquareLegal(x, y));
  EXPECT_FALSE(f->isSquareLegal(bx, by));
  for (auto [sx, sy] : {std::pair{-1, 0}, {f->widthInSquares, 0}, {0, f->heightInSquares}, {0, -1}})
    EXPECT_FALSE(f->isSquareLegal(sx, sy)) << sx << "," << sy;
  defender(x, y)->dying = true;
  EXPECT_FALSE(f->isSquareLegal(x, y));
}

TEST_F(PlacementTest, ClicksCastTheChosenSpell) {
  auto [x, y] = firstSquare(1);
  auto [bx, by] = firstSquare(0);
  auto aimed = spell(false);
  f->onSelectSpell(aimed, 20);
  pointer.screen->seen.clear();
  pointer.click(centre(x), centre(y));
  ASSERT_EQ(events(), (Names{"place_spell"}));
  EXPECT_EQ(last().data.asObject(), aimed);
  EXPECT_FALSE(last().params);
  // A square that takes no defender takes no such spell...
  pointer.screen->seen.clear();
  pointer.click(centre(bx), centre(by));
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(f->_selectedSpell, aimed);
  // ...unless it may be cast anywhere.
  aimed->placeAnywhere = true;
  pointer.click(centre(bx), centre(by));
  EXPECT_EQ(events(), (Names{"place_spell"}));
  // Off the map the spell is dropped.
  pointer.moveTo(700, 500);
  f->onClickCanvas();
  EXPECT_FALSE(f->_selectedSpell);
  EXPECT_FALSE(f->_ghostSpell->_shown);
  // So is it by a click of its cursor off the map.
  f->onSelectSpell(aimed, 20);
  f->_ghostSpell->onClick->dispatch2(700, 500);
  EXPECT_FALSE(f->_selectedSpell);
}

TEST_F(PlacementTest, ClicksWithNothingChosenSelect) {
  auto [x, y] = firstSquare(1);
  auto d = defender(x, y);
  pointer.click(centre(x), centre(y));
  EXPECT_EQ(f->_selectedDefender, d);
  EXPECT_EQ(last().name, "select_defender");
  EXPECT_EQ(last().data.asObject(), d);
  auto e = enemy(10, 8);
  pointer.click(centre(10), centre(8));
  EXPECT_EQ(f->_selectedEnemy, e);
  EXPECT_FALSE(f->_selectedDefender);
  // Empty ground clears both.
  pointer.click(centre(15), centre(2));
  EXPECT_FALSE(f->_selectedEnemy);
  EXPECT_FALSE(f->_selectBox->visible);
}

TEST_F(PlacementTest, WhatAClickSelects) {
  struct Case {
    const char* what;
    double x, y, insideY;
    bool dying, spell, hit;
    const char* selected;  // "defender", "below", "enemy", "none"
  };
  // A defender on (3, 2), another on (5, 4), an enemy near the centre of (3, 2) and one on (8, 8).
  const std::vector<Case> cases = {
      {"the clicked square, truncated", 3.9, 2.2, 0.2, false, false, true, "defender"},
      {"a defender beats an enemy there", 3.5, 2.5, 0.5, false, false, true, "defender"},
      {"a dying defender goes on to the enemy", 3.5, 2.5, 0.5, true, false, true, "enemy"},
      {"even with a spell chosen", 3.5, 2.5, 0.5, false, true, true, "defender"},
      {"with a spell no enemy is sought", 8.5, 8.5, 0.5, false, true, false, "kept"},
      {"the enemy within half a square", 8.9, 8.5, 0.5, false, false, true, "enemy2"},
      {"low in the square above a defender", 5.5, 3.7, 0.7, false, false, true, "below"},
      {"not low enough", 5.5, 3.69, 0.69, false, false, false, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f->_defenders.clear();
    f->_enemies.clear();
    f->_selectedDefender = nullptr;
    auto d = defender(3, 2);
    d->dying = c.dying;
    auto below = defender(5, 4);
    auto e = enemy(3.1, 2);
    auto e2 = enemy(8, 8);
    // Something selected beforehand, to see what is cleared.
    f->onSelectEnemy(e2);
    f->_selectedSpell = c.spell ? spell(false) : nullptr;
    f->setMouseSquareLoc(int32_t(c.x), int32_t(c.y), c.x - int32_t(c.x), c.insideY);
    EXPECT_EQ(f->trySelectSomething(c.x, c.y), c.hit);
    const std::string what = c.selected;
    if (what == "defender") { EXPECT_EQ(f->_selectedDefender, d); }
    if (what == "below") { EXPECT_EQ(f->_selectedDefender, below); }
    if (what == "enemy") { EXPECT_EQ(f->_selectedEnemy, e); }
    if (what == "enemy2") { EXPECT_EQ(f->_selectedEnemy, e2); }
    if (what == "kept") { EXPECT_EQ(f->_selectedEnemy, e2); }
    if (what == "none") {
      EXPECT_FALSE(f->_selectedDefender);
      EXPECT_FALSE(f->_selectedEnemy);
    }
  }
}

TEST_F(PlacementTest, KeyScrollMovesTheGamesPointerToTheNextSquaresCentre) {
  loom::ui::Mouse::takeRecordedWarps();
  std::vector<std::pair<int32_t, int32_t>> warps;
  BattleField::movePointer = [&](int32_t x, int32_t y) { warps.emplace_back(x, y); };
  // Nobody chosen: nothing, not even the pointer.
  f->setMouseSquareLoc(0, 3, 0.5, 0.5);
  f->keyScroll(1, 0);
  EXPECT_TRUE(warps.empty());
  EXPECT_FALSE(BattleField::lastPointerMove);

  f->onSelectCharacter(knight("ada"));
  struct Case {
    int32_t fromX, fromY;
    double dx, dy;
    int32_t toX, toY;
  };
  // Off the field the pointer lands on the entry square, the direction spent on the entry.
  const auto [ex, ey] = f->entrySquare();
  for (auto c : {Case{0, 3, -1, 0, 0, 3}, Case{19, 3, 1, 0, 19, 3}, Case{4, 0, 0, -1, 4, 0},
                 Case{4, 11, 0, 1, 4, 11}, Case{4, 5, 2, 0, 6, 5}, Case{-1, -1, 1, 0, ex, ey},
                 Case{-1, -1, -1, 0, ex, ey}}) {
    SCOPED_TRACE(std::to_string(c.fromX) + "," + std::to_string(c.fromY));
    warps.clear();
    f->setMouseSquareLoc(c.fromX, c.fromY, 0, 0);
    f->keyScroll(c.dx, c.dy);
    ASSERT_EQ(warps.size(), 1u);
    // Headless there is no window, so the window point is the screen point.
    EXPECT_EQ(warps[0], std::pair(int32_t(centre(c.toX)), int32_t(centre(c.toY))));
    EXPECT_EQ(kite::KtG::mouse->x, centre(c.toX));
    EXPECT_EQ(kite::KtG::mouse->y, centre(c.toY));
  }
  // Without a hook the point is only noted (no window to move in), and no system pointer moves.
  BattleField::movePointer = nullptr;
  f->setMouseSquareLoc(2, 2, 0, 0);
  f->keyScroll(1, 1);
  ASSERT_TRUE(BattleField::lastPointerMove);
  EXPECT_EQ(*BattleField::lastPointerMove, std::pair(int32_t(centre(3)), int32_t(centre(3))));
  EXPECT_TRUE(loom::ui::Mouse::takeRecordedWarps().empty());
}

// The battle screen's placer takes the square's game point, which a magnified window shows
// elsewhere: neither the fallback's move nor the window's offset is used then.
TEST_F(PlacementTest, KeyScrollHandsTheSquaresGamePointToTheScreensPlacer) {
  std::vector<std::pair<int32_t, int32_t>> warps;
  std::vector<std::pair<double, double>> placed;
  BattleField::movePointer = [&](int32_t x, int32_t y) { warps.emplace_back(x, y); };
  f->placePointer = [&](double x, double y) { placed.emplace_back(x, y); };
  f->onSelectCharacter(knight("ada"));
  f->setMouseSquareLoc(2, 2, 0, 0);
  f->keyScroll(1, 0);
  EXPECT_EQ(placed, (std::vector<std::pair<double, double>>{{double(int32_t(centre(3))),
                                                             double(int32_t(centre(2)))}}));
  EXPECT_TRUE(warps.empty());
  EXPECT_FALSE(BattleField::lastPointerMove);
}

}  // namespace
}  // namespace com::corvanta::vexil
