// The defender factory's targeting defaults, battle art and draw scale, and UU::emptyOrNull.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kite/editors/EntityGraphics.h"
#include "vellum/core/Dynamic.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/DefenderSprite.h"
#include "vexil/OptionsData.h"
#include "vexil/UU.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class Factory_DefenderTest : public test::BattleModelFixture {
 protected:
  void setHD(bool hd) {
    auto tree = vellum::core::Dynamic::map(), video = vellum::core::Dynamic::map(),
         graphics = vellum::core::Dynamic::map();
    graphics->set("sprites", hd ? "hd" : "original");
    video->set("graphics", vellum::core::Dynamic(graphics));
    tree->set("video", vellum::core::Dynamic(video));
    hub->options = make<OptionsData>(vellum::core::Dynamic(tree));
  }
};

TEST_F(Factory_DefenderTest, TargetingComesFromTheHeroThenTheClassThenFirst) {
  struct Case {
    std::optional<std::string> hero;
    std::string classDefault;
    int32_t priority;
  } const cases[] = {
      {"STRONGEST", "first", 2},   // lower-cased
      {"1st", "last", 0},
      {"nonsense", "weakest", 3},  // the class's default
      {std::nullopt, "LAST", 1},
      {"nonsense", "", 0},         // neither: first
      {"nonsense", "nonsense", 0},
  };
  auto& factory = *hub->factory_defender;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hero.value_or("(none)") + " / " + c.classDefault);
    auto cls = make<CharacterClass>();
    cls->targetDefault = c.classDefault;
    ox->default_target_priority = c.hero;
    ox->default_target_boss = false;
    ox->default_target_cheap = true;
    auto d = make<DefenderSprite>();
    d->target_priority = 7;
    factory.applyTargeting(*d, ox, cls);
    EXPECT_EQ(d->target_priority, c.priority);
    EXPECT_FALSE(d->target_boss);
    EXPECT_TRUE(d->target_cheap);
  }
}

TEST_F(Factory_DefenderTest, HalfSizeArtIsDrawnAtTwiceTheScaleInHighDefinitionOnly) {
  auto& factory = *hub->factory_defender;
  auto hero = make<Character>("berserker", "hal", "Hal", 0.0, 1, nullptr, true);
  setHD(true);
  auto half = factory.getDefenderGraphic(hero, true);
  EXPECT_EQ(half->skinName, "hero_hd_half");
  EXPECT_EQ(factory.getBattleScale(half, 0.5, true), 1.0);
  auto full = factory.getDefenderGraphic(hero, false);
  EXPECT_EQ(full->skinName, "hero_hd");
  EXPECT_EQ(factory.getBattleScale(full, 0.5, false), 0.5);
  EXPECT_EQ(factory.getBattleScale(full, 0.75, false), 0.75);
  setHD(false);
  auto orig = factory.getDefenderGraphic(hero, true);
  EXPECT_EQ(orig->skinName, "hero");
  EXPECT_EQ(factory.getBattleScale(orig, 2.5, false), 2);
  // A hero that is not the party's own wears the generic skin.
  EXPECT_EQ(factory.getDefenderGraphic(ox, false)->skinName, "generic");
  try {
    factory.getDefenderGraphic(nullptr);
    FAIL() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_STREQ(e.what(), "must supply either a Character or CharacterSave object!");
  }
}

TEST_F(Factory_DefenderTest, ClassesAreCopies) {
  auto& factory = *hub->factory_defender;
  auto a = factory.getClass("archer");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->id, "archer");
  EXPECT_NE(a, factory.getClass("archer"));
  EXPECT_FALSE(factory.getClass("no_such_class"));
}

TEST(UU, EmptyOrNullIsTrueOnlyForNoTextOrAnEmptyOne) {
  EXPECT_TRUE(UU::emptyOrNull(std::nullopt));
  EXPECT_TRUE(UU::emptyOrNull(std::string()));
  EXPECT_FALSE(UU::emptyOrNull(std::string(" ")));
}

}  // namespace
}  // namespace com::corvanta::vexil
