// The global spell cast over the sample battle as the game casts it (quake, flash, dust and
// the tile sweep): the rubble must show on the screen, not only exist in the field's overlay.
#include <gtest/gtest.h>

#include <cstdint>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/transition/TransitionTiles.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/OptionsTestUtil.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellUpdater.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Rectangle;

class State_BattleSweepPictureTest : public test::BattleScreenFixture {
 protected:
  Ref<BitmapData> shot(const Rectangle& r) {
    auto whole = make<BitmapData>(800, 600, false, 0xFF000000u);
    whole->draw(*game);
    auto part = make<BitmapData>(int32_t(r.width), int32_t(r.height), false, 0xFF000000u);
    part->copyPixels(*whole, r, vellum::geom::Point(0, 0));
    return part;
  }
  // Pixels of the picture that are the stage's black, and pixels darker than the same pixel
  // of the other picture in all three channels.
  static int32_t black(const BitmapData& b) {
    int32_t n = 0;
    for (int32_t y = 0; y < b.height(); ++y)
      for (int32_t x = 0; x < b.width(); ++x) n += b.getPixel32(x, y) == 0xFF000000u;
    return n;
  }
  static int32_t darker(const BitmapData& a, const BitmapData& than) {
    int32_t n = 0;
    for (int32_t y = 0; y < a.height(); ++y)
      for (int32_t x = 0; x < a.width(); ++x) {
        const uint32_t p = a.getPixel32(x, y), q = than.getPixel32(x, y);
        bool all = true;
        for (int shift : {0, 8, 16}) all = all && ((p >> shift) & 0xFF) < ((q >> shift) & 0xFF);
        n += all;
      }
    return n;
  }
};

TEST_F(State_BattleSweepPictureTest, TheGlobalSpellsRubbleShowsOverTheRunningBattle) {
  kite::KtG::random->set_initialSeed(5);
  hub->options->set("access.flashing", "true");
  auto s = openBattle<test::CountingBattle>();
  step(3);
  auto field = s->_battlefield;
  ASSERT_TRUE(field);
  // The field without its top and bottom rows, which the quake may carry off the view.
  const Rectangle area(field->get_x(), field->get_y() + 16, field->get_widthInPixels(),
                       field->get_heightInPixels() - 32);
  auto before = shot(area);
  auto rat = s->_model->spawnEnemyManually("mire_rat", 1, "a");
  ASSERT_TRUE(rat);
  rat->endSpawn();
  rat->setTeleportLocation(6, 5, true);
  auto global = s->getSpellByName("global", false, nullptr, 1);
  ASSERT_TRUE(global);
  ASSERT_TRUE(s->castSpellGlobal(global, nullptr, kite::math::KtPoint::get(6, 5), false));
  ASSERT_TRUE(field->_spells.back()->tiles) << "the sweep is on the field";
  // The flash has faded; the sweep has uncovered the top rows of squares.
  step(20);
  auto during = shot(area);
  const int32_t pixels = during->width() * during->height();
  EXPECT_LT(black(*during), pixels / 50) << "the quake keeps the field in view";
  EXPECT_GT(darker(*during, *before), pixels / 5) << "the rubble darkens the field";
  EXPECT_TRUE(matchesGolden(*during, "tests/data/battle_sweep.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
