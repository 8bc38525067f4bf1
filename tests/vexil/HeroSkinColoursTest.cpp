// Heroes without colours of their own wear their skin's colours from its file wherever the
// battle draws them, at three window sizes, measured in the picture: on the field, on the
// summoning menu's buttons and in the selected hero's portrait, which holds every colour layer
// inside its frame. The layer art is pure white, so a white pixel there is a layer left untinted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/PixelCount.h"
#include "vexil/WindowSizes.h"
#include "vexil/battle/BattleField.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/hud/UI_BattleCharacterButtonGroup.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/hud/UI_BattleDefenderMenu.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

constexpr uint32_t WHITE = 0xFFFFFF;

// A box of the picture, ends included.
struct Box {
  int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

int32_t count(const BitmapData& shot, uint32_t rgb, const Box& box) {
  return testing::pixelsOf(shot, rgb, box.x0, box.y0, box.x1, box.y1);
}

// One member of the party and the colours its skin's file gives its colour layers.
struct Wearer {
  const char* who;
  std::vector<uint32_t> layers;
};

class HeroSkinColoursTest : public test::BattleScreenFixture,
                            public ::testing::WithParamInterface<testing::WindowSize> {
 protected:
  void SetUp() override {
    stageWidth = GetParam().width;
    stageHeight = GetParam().height;
    BattleScreenFixture::SetUp();
    // The party's hero and a second berserker who is one, beside the recruits of the fixture:
    // none of them has colours of his own.
    keeper->_isHero = true;
    brannoc = make<Character>("berserker", "brannoc", "Brannoc", 0.0, 2, nullptr, true);
    party->addCharacter(brannoc);
    // No achievement banner over the panel.
    hub->options->set("achievements.popup", vellum::core::Dynamic(false));
    pinRandomSources();
    battle = openBattle();
    ASSERT_EQ(kite::KtG::get_state(), battle);
    field = battle->_battlefield;
    ASSERT_TRUE(field);
    step(30);
  }

  Ref<Character> hero(const std::string& who) {
    if (who == "keeper") return keeper;
    if (who == "brannoc") return brannoc;
    return ox;
  }
  Ref<BitmapData> shot() {
    kite::KtG::mouse->set_visible(false);
    auto picture = make<BitmapData>(stageWidth, stageHeight, false, 0xFF000000u);
    picture->draw(*game);
    return picture;
  }
  // Where the sprite's frame is drawn in the window (the main camera draws the battle and its
  // panels at its place across).
  static Box onScreen(kite::KtSprite& o) {
    const double cx = kite::KtG::camera ? kite::KtG::camera->x : 0;
    const double x = cx + o.x - o.offset->x, y = o.y - o.offset->y;
    const double w = std::max(o.get_width(), o.frameWidth * std::abs(o.scale->x));
    const double h = std::max(o.get_height(), o.frameHeight * std::abs(o.scale->y));
    return {int32_t(std::floor(x)), int32_t(std::floor(y)), int32_t(std::ceil(x + w)) - 1,
            int32_t(std::ceil(y + h)) - 1};
  }
  // Every layer colour drawn inside the box and no white pixel there.
  static void expectWorn(const BitmapData& picture, const Wearer& w, const Box& box,
                         const std::string& where) {
    for (uint32_t c : w.layers)
      EXPECT_GT(count(picture, c, box), 0) << w.who << " " << where << ": no pixel of " << std::hex
                                           << c;
    EXPECT_EQ(count(picture, WHITE, box), 0) << w.who << " " << where << ": white layer pixels";
  }

  Ref<Character> brannoc;
  Ref<test::CountingBattle> battle;
  Ref<BattleField> field;
};

// From the skins' files (assets/xml/entities/defenders): the hero skins' cloak and paint or
// robe, and the generic berserker's.
const Wearer WEARERS[] = {
    {"keeper", {0x3C9A3A}},
    {"brannoc", {0xC02828, 0x2A6AC0}},
    {"ox", {0x6A6A60, 0x404040}},
};

TEST_P(HeroSkinColoursTest, EveryHeroWearsHisSkinsColoursWhereverTheBattleDrawsHim) {
  // The summoning menu's buttons of each class, before anyone is placed (a placed hero's
  // button is greyed).
  auto menu = battle->charMenu();
  ASSERT_TRUE(menu);
  for (const char* cls : {"berserker"}) {
    menu->onSelectClass(std::string(cls), std::nullopt, true);
    step(5);
    auto picture = shot();
    for (int32_t i = 0; i < 4; ++i) {
      const auto who = menu->heroAt(i);
      const auto face = menu->face(i);
      if (!who || !face || !face->sprite) continue;
      for (const Wearer& w : WEARERS)
        if (hero(w.who) == who)
          expectWorn(*picture, w, onScreen(*face->sprite), "on his summoning button");
    }
  }

  battle->setPSI(200);
  battle->tryPlaceDefender(ox, 4, 4);
  battle->setPSI(200);
  battle->tryPlaceDefender(brannoc, 8, 4);
  step(30);
  auto picture = shot();
  for (const Wearer& w : WEARERS) {
    const auto sprite = field->getDefender(hero(w.who));
    ASSERT_TRUE(sprite) << w.who << " is not on the field";
    expectWorn(*picture, w, onScreen(*sprite), "on the field");
  }

  // The selected hero's portrait: his colours inside its frame, none of them around it.
  for (const Wearer& w : WEARERS) {
    if (std::string(w.who) == "keeper") continue;  // the keeper's panel has a portrait of its own
    battle->onSelectDefender(field->getDefender(hero(w.who)));
    step(30);
    auto panel = battle->_battleDefMenu;
    ASSERT_TRUE(panel && panel->char_icon) << w.who;
    auto frame = panel->getAsset("char_portrait");
    ASSERT_TRUE(frame);
    picture = shot();
    const Box inside = onScreen(*frame);
    // Every layer, the cloak too, which hangs left of the torso, where the crop once cut it.
    for (uint32_t c : w.layers)
      EXPECT_GT(count(*picture, c, inside), 0)
          << w.who << ": no pixel of " << std::hex << c << " in his portrait";
    EXPECT_EQ(count(*picture, WHITE, inside), 0) << w.who << ": white layer pixels in his portrait";
    // A band round the frame as wide as a third of it.
    const int32_t m = std::max(4, (inside.x1 - inside.x0) / 3);
    const Box around{inside.x0 - m, inside.y0 - m, inside.x1 + m, inside.y1 + m};
    for (uint32_t c : w.layers)
      EXPECT_EQ(count(*picture, c, around), count(*picture, c, inside))
          << w.who << ": his portrait's layer of " << std::hex << c << " beyond its frame";
    const Box icon = onScreen(*panel->char_icon);
    EXPECT_GE(icon.y0, inside.y0) << w.who << ": the portrait above its frame";
    // Across, to the pixel its placement rounds to.
    EXPECT_GE(icon.x0, inside.x0 - 1) << w.who;
    EXPECT_LE(icon.x1, inside.x1 + 1) << w.who;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HeroSkinColoursTest,
                         ::testing::ValuesIn(testing::DESIGN_DEFAULT_FULL),
                         testing::windowSizeName);

}  // namespace
}  // namespace com::corvanta::vexil
