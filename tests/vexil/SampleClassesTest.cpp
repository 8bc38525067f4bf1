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
#include "kite/addons/ui/U.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/data/ScenarioReward.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/items/ItemSlot.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/party/SkillTree.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Party.h"
#include "vexil/ui/UI_SkillsMenu.h"
#include "vexil/party/OrbNode.h"
#include "kite/KtG.h"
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

// The level a hero who played every site at every difficulty in both passes reaches on the
// rewards' experience alone (the enemies' own comes on top, and the hard weir's never ends).
int32_t levelBothPassesReach(const Ref<OmniData>& hub) {
  double xp = 0;
  for (const auto& site : *hub->index->pearls)
    if (site)
      for (const auto& list : {site->list_rewards, site->list_plus_rewards})
        if (list)
          for (const auto& r : *list)
            if (r && r->type == ScenarioReward::XP) xp += ScenarioReward::amountOf(r->value);
  const auto& table = hub->level_up_table;
  int32_t level = 1;
  while (level < table->MAX_LEVEL && table->getTotalExpForLevel(level + 1) <= xp) ++level;
  return level;
}

// Each level's point has a skill to go to once the points before it are spent: the tree does
// not run out before the level both passes reach (the berserker's ran out at level 6). The
// keeper starts with the skills the new game gives her, and a spell she has not learned takes
// no point (the story teaches spells): her tree ran out at level 3.
TEST_F(SampleClassesTest, EveryClassHasAPointToSpendAtEachLevelBothPassesReach) {
  const int32_t reached = levelBothPassesReach(hub);
  EXPECT_GE(reached, 8) << "the berserker met level 8 in the second pass";
  const Ref<Character> keeper = hub->party_data ? hub->party_data->getCharacter("mcguffin") : nullptr;
  ASSERT_TRUE(keeper && keeper->skillLevels);
  int32_t classes = 0;
  for (const auto& c : *hub->list_classes) {
    if (!c) continue;
    SCOPED_TRACE(c->id);
    ++classes;
    ASSERT_TRUE(c->skillTree);
    auto& tree = *c->skillTree;
    auto learned = vellum::core::make<SkillLevels>();
    learned->initializeToTree(tree);
    if (c->isMcguffin) {
      learned->attacks = keeper->skillLevels->attacks;
      learned->passives = keeper->skillLevels->passives;
    }
    for (int32_t level = 2; level <= reached; ++level) {
      bool spent = false;
      for (const auto& [list, levels] :
           {std::pair{tree.attacks, &learned->attacks}, {tree.passives, &learned->passives}})
        for (size_t i = 0; list && i < list->size() && !spent; ++i) {
          const auto& s = (*list)[i];
          if (!s || !s->name || i >= levels->size() || (*levels)[i] >= s->maxLevel) continue;
          if (c->isMcguffin && s->GetInfo("type") == "spell" && (*levels)[i] == 0) continue;
          if (!tree.CheckForReqs(*s->name, level, learned.get())) continue;
          ++(*levels)[i];
          spent = true;
        }
      EXPECT_TRUE(spent) << "nothing to raise at level " << level << " of " << reached;
    }
  }
  EXPECT_GE(classes, 3);
}

// On the party screen's skills menu each class's tree shows every skill apart: the tree puts a
// skill's column by its level (up to 4, 5 to 9, ...), so a skill of the wrong level stands on
// another (the archer's Steady Hand of level 4 hid Keen Eye, the keeper's Calm stood on
// Surge).
TEST_F(SampleClassesTest, EveryClassesTreeShowsEachSkillApart) {
  auto screen = vellum::core::make<State_Party>(enums::GameState::Overworld);
  kite::KtG::switchState(screen);
  ASSERT_GE(stepUntil<State_Party>(), 0);
  for (int i = 0; i < 30; ++i) step();
  ASSERT_TRUE(screen->_skillsMenu);
  for (const auto& c : *hub->list_classes) {
    if (!c || !c->skillTree) continue;
    SCOPED_TRACE(c->id);
    auto hero = vellum::core::make<Character>(c->id, "t" + c->id, "Tess", 0.0, 12, nullptr, false);
    screen->_skillsMenu->refresh(hero);
    const auto& orbs = screen->_skillsMenu->orbs;
    size_t skills = 0;
    for (const auto& list : {c->skillTree->attacks, c->skillTree->passives})
      for (size_t i = 0; list && i < list->size(); ++i) skills += (*list)[i] ? 1 : 0;
    ASSERT_EQ(orbs.size(), skills);
    for (size_t a = 0; a < orbs.size(); ++a)
      for (size_t b = a + 1; b < orbs.size(); ++b) {
        const auto &p = orbs[a]->bounds, &q = orbs[b]->bounds;
        // A branch's orbs stand a spread of 30 / 0.7 apart, a hair under an orb's height: two
        // round orbs touching at a point are apart.
        constexpr double TOUCH = 0.5;
        const bool apart = p.x + p.width <= q.x + TOUCH || q.x + q.width <= p.x + TOUCH ||
                           p.y + p.height <= q.y + TOUCH || q.y + q.height <= p.y + TOUCH;
        EXPECT_TRUE(apart && (p.x != q.x || p.y != q.y))
            << orbs[a]->skill->name.value_or("") << " at " << p.x << "," << p.y << " " << p.width
            << "x" << p.height << " and " << orbs[b]->skill->name.value_or("") << " at " << q.x
            << "," << q.y;
      }
  }
}

// Every item's name and description read as the shop, the bags and the rewards show them: the
// keeper's crest is named for her, not "$MCG's Crest", and follows her when she is renamed.
TEST_F(SampleClassesTest, EveryItemReadsWithTheKeepersNameInPlaceOfItsToken) {
  auto keeper = hub->party_data->_mcguffin;
  ASSERT_TRUE(keeper);
  const std::string name = kite::addons::ui::U::FU(keeper->get_name());
  int32_t items = 0;
  for (const auto kind : hub->itemIndex->getClasses()) {
    const auto types = hub->itemIndex->getTypes(kind);
    for (size_t t = 0; types && t < types->size(); ++t) {
      const auto list = hub->itemIndex->getItemList(kind, (*types)[t]);
      for (size_t i = 0; list && i < list->size(); ++i) {
        const auto& item = (*list)[i];
        if (!item) continue;
        ++items;
        SCOPED_TRACE(item->get_handle());
        EXPECT_EQ(item->get_name().find('$'), std::string::npos) << item->get_name();
        EXPECT_EQ(item->getDescription().find('$'), std::string::npos) << item->getDescription();
      }
    }
  }
  EXPECT_GT(items, 10);
  auto crest = hub->itemIndex->getItem(enums::ItemClass::Armor, "helm", 3);
  ASSERT_TRUE(crest);
  EXPECT_EQ(crest->get_name(), name + "'s Crest");
  keeper->set_name("wren");
  EXPECT_EQ(crest->get_name(), "Wren's Crest") << "a renamed keeper";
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
