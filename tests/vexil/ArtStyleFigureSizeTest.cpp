// Both art styles draw every figure of the battle at the same size at each window size, the HD
// one from its finer pixels: the same battle is opened in each style and the figures counted
// by their own colours in the picture a player sees (the berserker's body, the keeper's
// shirt, a rat's fur) and by their drawn, trimmed heights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "PixelCount.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/core/Dynamic.h"
#include "vellum/display/BitmapData.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/WindowSizes.h"
#include "vexil/battle/BattleField.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// The berserker's body, the keeper's shirt (which the meadow shares: counted exactly, inside
// his frame) and the rat's fur.
constexpr uint32_t BODY = 0x8A5A3A, SHIRT = 0x3C9A3A, FUR = 0xB07840;

// The pixels within `tolerance` of the colour on every channel inside the sprite's frame as
// the window shows it.
int32_t census(const BitmapData& shot, kite::KtSprite& o, uint32_t rgb, int32_t tolerance) {
  const double cx = kite::KtG::camera ? kite::KtG::camera->x : 0;
  const double w = std::max(o.get_width(), o.frameWidth * std::abs(o.scale->x));
  const double h = std::max(o.get_height(), o.frameHeight * std::abs(o.scale->y));
  return testing::pixelsNear(shot, rgb, tolerance, cx + o.x - o.offset->x, o.y - o.offset->y, w, h);
}

// The figure's height as drawn: its frame's opaque rows at the sprite's scale.
double trimmedHeight(kite::KtSprite& o) {
  auto frame = o.get_pixels();
  if (!frame) return 0;
  return UU::transparentBounds(*frame).height * std::abs(o.scale->y);
}

// A shadow's width as drawn: its frame's opaque columns at the sprite's scale.
double trimmedWidth(kite::KtSprite& o) {
  auto frame = o.get_pixels();
  if (!frame) return 0;
  return UU::transparentBounds(*frame).width * std::abs(o.scale->x);
}

// What one style draws: colour counts and trimmed heights by the figure's name.
struct Drawn {
  std::map<std::string, double> counts, heights, shadows;
};

class ArtStyleFigureSizeTest : public testing::AtWindowSize<test::BattleScreenFixture> {
 protected:
  // The battle opened afresh in the style, the berserker on square 4,4 and the first wave
  // sent, measured once a rat is well on the field: the same steps in both styles.
  Drawn drawnIn(bool hd) {
    hub->options->set("video.graphics.sprites", vellum::core::Dynamic(hd ? "hd" : "original"));
    hub->options->set("achievements.popup", vellum::core::Dynamic(false));
    // The party's keeper in his own colours, as a new game's is.
    keeper->_isHero = true;
    Drawn out;
    if (hub->isSpriteModeHD() != hd) {
      ADD_FAILURE() << "the art style is not in force";
      return out;
    }
    pinRandomSources();
    auto battle = openBattle();
    auto field = battle->_battlefield;
    if (!field) {
      ADD_FAILURE() << "no battlefield";
      return out;
    }
    step(30);
    battle->setPSI(100);
    battle->tryPlaceDefender(ox, 4, 4);
    battle->_model->forceNextWave = true;
    Ref<EnemySprite> rat;
    for (int32_t i = 0; i < 900 && !rat; ++i) {
      step();
      for (const auto& e : field->_enemies)
        if (e && e->alive && e->visible && !e->spawning) rat = e;
    }
    if (!rat) {
      ADD_FAILURE() << "no rat on the field: " << field->_enemies.size() << " enemies";
      return out;
    }
    step(20);
    kite::KtG::mouse->set_visible(false);
    auto shot = make<BitmapData>(stageWidth, stageHeight, false, 0xFF000000u);
    shot->draw(*game);
    const auto measure = [&](const std::string& who, kite::KtSprite* sprite, uint32_t rgb,
                             int32_t tolerance) {
      if (!sprite) {
        ADD_FAILURE() << who << " is not on the field";
        return;
      }
      out.counts[who] = census(*shot, *sprite, rgb, tolerance);
      out.heights[who] = trimmedHeight(*sprite);
    };
    // Within 6 % of the colour: the HD art's smooth edges shade it.
    measure("the berserker", field->getDefender(ox).get(), BODY, 15);
    measure("the keeper", field->getDefender(battle->getMcguffin()).get(), SHIRT, 0);
    measure("a rat", rat.get(), FUR, 15);
    for (auto [who, sprite] : {std::pair<const char*, CreatureSprite*>{"the berserker", field->getDefender(ox).get()},
                               {"the keeper", field->getDefender(battle->getMcguffin()).get()}})
      if (sprite && sprite->shadow) out.shadows[who] = trimmedWidth(*sprite->shadow);
    return out;
  }
};

// The berserker's HD sheet is twice the original's, the keeper's and the archer's HD skins
// are the original art, the rat's four times finer: each stands at the original's size (within
// a tenth), where the HD style drew the first at half, the keeper at a quarter; and the
// defenders cast their shadows at the original's width.
TEST_P(ArtStyleFigureSizeTest, EveryBattleFigureStandsAtTheOriginalStylesSize) {
  const Drawn original = drawnIn(false);
  // The game started afresh for the other style, as a player's change of the option and a
  // new start give it.
  TearDown();
  SetUp();
  const Drawn hd = drawnIn(true);
  for (const char* who : {"the berserker", "the keeper", "a rat"}) {
    ASSERT_TRUE(original.heights.count(who) && hd.heights.count(who)) << who << " is not drawn";
    const double h = original.heights.at(who);
    ASSERT_GT(h, 0) << who;
    EXPECT_NEAR(hd.heights.at(who), h, h / 10) << who << "'s height";
  }
  // The defenders' shadows too: the HD shadow is a finer picture of the same ellipse (the
  // enemies' are held by EnemySpriteTest).
  for (const char* who : {"the berserker", "the keeper"}) {
    ASSERT_TRUE(original.shadows.count(who) && hd.shadows.count(who)) << who << " casts none";
    const double w = original.shadows.at(who);
    ASSERT_GT(w, 0) << who;
    EXPECT_NEAR(hd.shadows.at(who), w, w / 10) << who << "'s shadow's width";
  }
  for (const char* who : {"the berserker", "the keeper", "a rat"}) {
    const double n = original.counts.at(who);
    ASSERT_GT(n, 0) << who << "'s colour is not drawn";
    EXPECT_NEAR(hd.counts.at(who), n, n / 10) << who << "'s colour";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArtStyleFigureSizeTest,
                         ::testing::ValuesIn(testing::DESIGN_DEFAULT_FULL), testing::windowSizeName);

}  // namespace
}  // namespace com::corvanta::vexil
