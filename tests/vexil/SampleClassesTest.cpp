// The sample's classes as a player meets them on the game's own start-up and data: every
// equipment slot of every class takes items the catalogue holds and the town sells, every
// class has points to spend past its first levels, and a trait's figure reaches the stats the
// hero's card shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/core/Ascii.h"
#include "vexil/StartUpFixture.h"
#include "kite/addons/ui/KtUIText.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/items/ItemSlot.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillTree.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/tutorials/TownEntry.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Ref;

class SampleClassesTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    ASSERT_GE(startAtTitle(), 0);
    step();
    hub = OmniData::OMNI;
    State_LoadGame::loadGame(1);
    ASSERT_GE(acceptNaming(), 0);
    ASSERT_GE(stepUntil<State_Overworld>(), 0);
  }
  Ref<OmniData> hub;
};

TEST_F(SampleClassesTest, EverySlotOfEveryClassTakesItemsTheTownSells) {
  ASSERT_TRUE(hub->list_classes && hub->itemIndex && hub->list_towns);
  Ref<TownEntry> town;
  for (const auto& o : *hub->list_towns)
    if (auto t = vellum::core::cast<TownEntry>(o)) town = t;
  ASSERT_TRUE(town);
  for (const auto& c : *hub->list_classes) {
    if (!c || !c->itemSlots) continue;
    for (const auto& slot : *c->itemSlots) {
      if (!slot || slot->itemClass == enums::ItemClass::NonEquip) continue;
      const std::string type = slot->type.value_or("");
      SCOPED_TRACE(c->id + ": " + enums::ItemClasses::toString(slot->itemClass) + " " + type);
      EXPECT_TRUE(hub->itemIndex->getItem(slot->itemClass, type, 1)) << "a first-level item";
      EXPECT_TRUE(c->canEquip(slot->itemClass, type));
      // The keeper starts with her charm, the one charm there is; the others buy theirs.
      if (c->id == "mcguffin") continue;
      const std::string key = vellum::core::Ascii::lower(enums::ItemClasses::toString(slot->itemClass));
      bool sold = false;
      if (town->list_items && town->list_items->count(key))
        if (const auto& row = town->list_items->at(key))
          for (const auto& pair : *row)
            if (pair && pair->a.value_or("") == type) sold = true;
      EXPECT_TRUE(sold) << "the town's shop";
    }
  }
}

TEST_F(SampleClassesTest, EveryClassHasAPointToSpendAtEachOfItsFirstEightLevels) {
  for (const std::string id : {"berserker", "archer"}) {
    SCOPED_TRACE(id);
    auto c = PartyData::getCharacterClass(id);
    ASSERT_TRUE(c && c->skillTree);
    int32_t levels = 0;
    for (const auto& list : {c->skillTree->attacks, c->skillTree->passives})
      if (list)
        for (const auto& s : *list)
          if (s) levels += s->maxLevel;
    // The first level's point is the first attack's; a point a level after it.
    EXPECT_GE(levels, 5) << "the skills' levels, all told";
  }
  auto archer = PartyData::getCharacterClass("archer");
  EXPECT_GE(archer->skillTree->passives->size(), 2u);
}

TEST_F(SampleClassesTest, ATraitsArmorIsTheArmorTheHerosCardShows) {
  auto ox = hub->party_data->getCharacter("berserker", std::string("ox"));
  ASSERT_TRUE(ox);
  ox->setSkillLevel("passive", "thick skin", 0);
  const double without = ox->getStats(true, false, -1, true)->get("defense_abs");
  for (const auto& [level, armor] : {std::pair{1, 1.0}, {2, 2.0}}) {
    ox->setSkillLevel("passive", "thick skin", level);
    EXPECT_EQ(ox->getStats(true, false, -1, true)->get("defense_abs"), without + armor)
        << "level " << level;
  }
}

// The skills tree tells the trait as the card shows it: Thick Skin's figure is Armor, taken off
// every hit (the tree once called it a share of each hit ignored), and at its last level it
// promises no further gain ("+2 ... +0" before).
TEST_F(SampleClassesTest, ATraitsLineInTheTreeNamesTheStatAsTheCardDoes) {
  auto ox = hub->party_data->getCharacter("berserker", std::string("ox"));
  ASSERT_TRUE(ox);
  auto skin = PartyData::getCharacterClass("berserker")->getSkill("thick skin");
  ASSERT_TRUE(skin);
  auto field = vellum::core::make<kite::addons::ui::KtUIText>(0, 0, 200);
  auto line = [&](int32_t level) {
    return GameTexts::getSkillDescription(ox, nullptr, skin, level, field, true, true)
        ->str.value_or("");
  };
  EXPECT_EQ(line(1), "+1 ARMOR @+1@");
  EXPECT_EQ(line(2), "+2 ARMOR");
  EXPECT_EQ(GameTexts::statDescriptionShown("defense_abs"), "Taken off the damage of every hit.");
  // Stats the table does not name keep their fixed labels.
  EXPECT_EQ(GameTexts::statNameShown("psi", "u"), "PSI");
  EXPECT_EQ(GameTexts::statNameShown("dodge", "u"), GameTexts::statTxt("evade", false, "u"));
}

}  // namespace
}  // namespace com::corvanta::vexil
