// A creature made from the shipped enemy data standing on the sample map of a running game.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/math/KtRandom.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Matrix.h"
#include "vexil/BattleFieldInteractionFixture.h"
#include "vexil/app/DataLoader.h"
#include "vexil/app/VEXILState.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// The sample map laid out again from a fixed seed, so its doodads stand where they stood.
class CreatureOnFieldTest : public test::FieldFixture {
 protected:
  // The base set-up has already laid out a field, which is taken off the screen and destroyed
  // first. The seed must be set directly before loading, since any draw in between would shift the
  // doodads and spoil the image comparison.
  void SetUp() override {
    FieldFixture::SetUp();
    pointer.screen->remove(f);
    f->destroy();
    kite::KtG::random->set_currentSeed(7);
    f = loadSample();
    pointer.screen->add(f);
  }
};

TEST_F(CreatureOnFieldTest, ASampleEnemyShowsItsSkinAndPlaysItsIdle) {
  // The enemy data has to be baked into the hub before the factory is asked for a named enemy.
  make<DataLoader>(hub)->bakeEnemies();
  auto params = make<Factory_Enemy>()->getEnemyParams("mire_rat", true);
  ASSERT_TRUE(params);
  auto graphics = make<kite::editors::EntityGraphics>();
  graphics->fromXML(kite::addons::ui::U::xml("entities/enemies/" + params->graphicName.value_or("")));
  graphics->skinName = params->skinName.value_or("");
  params->graphics = graphics;
  ASSERT_TRUE(params->list_attacks && !params->list_attacks->empty());

  auto rat = make<EnemySprite>();
  rat->setupCreature(params);
  auto attacks = std::make_shared<CreatureSprite::Attacks>();
  // The list is rebuilt in the type setupAttacks takes, but its entries are still those of the
  // params. The identity check below therefore shows that the sprite copies them.
  for (const auto& a : *params->list_attacks) attacks->push_back(a);
  rat->setupAttacks(attacks);
  ASSERT_EQ(rat->list_attacks->size(), 2u) << "its bite and its splash";
  EXPECT_EQ(rat->list_attacks->at(0)->name, "gnaw");
  EXPECT_NE(rat->list_attacks->at(0), params->list_attacks->at(0)) << "the creature's own copy";
  EXPECT_EQ(rat->health, 18);
  EXPECT_TRUE(rat->zone);
  EXPECT_EQ(rat->graphicName, "mire_rat");

  // The grid square and the pixel position are set separately. Half of the space left over in the
  // square centres the sprite on each axis.
  rat->currLoc->set(4, 5);
  // Over its square as the battle model places it.
  rat->set_x(4 * SQUARE + (SQUARE - rat->get_width()) * 0.5);
  rat->set_y(5 * SQUARE + (SQUARE - rat->get_height()) * 0.5);
  f->addEntity(rat);
  rat->animation->play(rat->idleString);
  // The clock is global, so it is put back to 0 after the loop. Forty steps of 1/60 make two
  // thirds of a second.
  GameClock::elapsed = 1.0 / 60;
  std::vector<int32_t> frames;
  for (int i = 0; i < 40; ++i) {
    pointer.step();
    frames.push_back(rat->animation->frameIndex);
  }
  GameClock::elapsed = 0;
  EXPECT_EQ(rat->animation->get_name(), "idle_naked");
  // Searches for the first neighbouring pair of unequal frame indices; reaching the end would mean
  // the frame never changed.
  EXPECT_NE(std::adjacent_find(frames.begin(), frames.end(), std::not_equal_to<>()), frames.end())
      << "the idle animation moves on";

  // Three squares a side around the rat.
  auto shot = make<vellum::display::BitmapData>(3 * SQUARE, 3 * SQUARE, false, 0xFF000000u);
  vellum::geom::Matrix at;
  // Shifts the stage so that the picture begins 3.6 squares across and 4.75 squares down.
  at.translate(-3.6 * SQUARE, -4.75 * SQUARE);
  shot->draw(*vellum::Lib::get_stage(), &at);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/creature-on-field.png"));
  // The rat leaves the field before it is destroyed, so the field is not left holding a destroyed
  // entity.
  f->removeEntity(rat);
  rat->destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil
