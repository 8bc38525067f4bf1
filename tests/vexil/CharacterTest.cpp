/*
 * Checks a Character from construction through stats, cooldown, skill spending with undo, copying
 * and loading from a save. The fixture's hub supplies the classes and items, and tests that spend
 * points put a fresh party_data there to follow the party's total. Item handles, items and skill
 * levels are lists matched by index to slots and skills, and several tests give them unequal
 * lengths on purpose. Skill points are normally the level minus all learned levels, but they are
 * stored, so changing the level does not refresh them.
 */
#include "vexil/party/Character.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/PartyFixture.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/spells/DefenderStats.h"

namespace com::corvanta::vexil {
namespace {

using kite::util::KtColor;
using vellum::core::make;
using vellum::core::Ref;
using Handles = std::vector<std::string>;

// Adds shortcuts to the party fixture for fetching items and putting them on a knight.
class CharacterTest : public testing::PartyFixture {
 protected:
  // A knight wearing the given items in the given slots.
  Ref<Character> wearing(int32_t level, std::vector<std::pair<int32_t, Ref<Item>>> worn) {
    // Only items is filled and itemHandles stays empty, so the bonuses tested this way come from
    // the item objects and not from the handles.
    auto c = knight("k", level);
    for (auto& [slot, item] : worn) (*c->items)[slot] = item;
    return c;
  }
  // Looks in the hub's index, so a test that needs a new kind of item has to add it there first.
  Ref<Item> catalogue(ItemClass c, const std::string& type, int32_t level) {
    return hub->itemIndex->getItem(c, type, level);
  }
};

TEST_F(CharacterTest, ConstructionLaysOutSlotsSkillsAndPoints) {
  auto c = knight("bob", 10);
  EXPECT_EQ(*c->itemHandles, (Handles{"", "", "", ""}));
  ASSERT_EQ(c->items->size(), 4u);
  for (const auto& i : *c->items) EXPECT_FALSE(i);
  EXPECT_EQ(c->skillLevels->attacks, (std::vector<int32_t>{1}));
  EXPECT_EQ(c->skillLevels->passives, (std::vector<int32_t>{0, 0, 0, 0}));
  // Level 10 less the one level the first attack starts with leaves 9.
  EXPECT_EQ(c->skill_points, 9);
  EXPECT_TRUE(c->default_target_boss);
  EXPECT_FALSE(c->default_target_chance || c->default_target_effect || c->default_target_cheap ||
               c->default_target_bulldog);
  EXPECT_FALSE(c->default_target_priority);
  EXPECT_EQ(c->get_className(), "The knight");
  // The string is the class id plus a suffix that depends on the hero flag.
  EXPECT_EQ(c->get_charClassStr(), "knight_generic");
  EXPECT_EQ(knight("h", 1, true)->get_charClassStr(), "knight_hero");
  EXPECT_EQ(c->_sex, "male");

  // The hero's first attack is a spell, so it starts unlearned.
  auto hero = make<Character>("mcguffin", "mcguffin", "Ada", 0.0, 4);
  EXPECT_EQ(hero->skillLevels->attacks, (std::vector<int32_t>{0, 0}));
  // Nothing is learned yet, so all 4 levels remain as points.
  EXPECT_EQ(hero->skill_points, 4);

  // Given skills are copied, not shared, and set the points.
  auto skills = make<SkillLevels>();
  skills->attacks = {2};
  skills->passives = {1, 1};
  auto learned = make<Character>("knight", "l", "L", 0.0, 6, nullptr, false, "female", skills);
  skills->attacks[0] = 9;
  EXPECT_EQ(learned->skillLevels->attacks, (std::vector<int32_t>{2}));
  // Level 6 less 2 for the attack and 1 for each of two passives leaves 2.
  EXPECT_EQ(learned->skill_points, 2);
  EXPECT_EQ(learned->_sex, "female");
}

TEST_F(CharacterTest, AGivenHandleListIsKeptAndPaddedOnlyBeyondItsLength) {
  struct Case {
    Handles given;
    Handles expected;
  };
  // The knight has four slots. Two handles gain two empty ones, while five stay five, since a list
  // is padded but not cut. The items list has four entries in each case.
  for (const Case& t :
       {Case{{"weapon_ 1", ""}, {"weapon_ 1", "", "", ""}},
        Case{{"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        Case{{"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}}, Case{{}, {"", "", "", ""}}}) {
    auto given = std::make_shared<Handles>(t.given);
    auto c = make<Character>("knight", "k", "K", 0.0, 1, nullptr, false, "male", nullptr, given);
    EXPECT_EQ(*c->itemHandles, t.expected);
    EXPECT_EQ(c->items->size(), 4u);
    // An empty list is checked by its content only, not for being the same object.
    if (!t.given.empty()) {
      EXPECT_EQ(c->itemHandles, given) << "kept itself";
    }
  }
}

TEST_F(CharacterTest, AnUnknownClassIsAGameError) {
  try {
    make<Character>("nope", "n", "N");
    FAIL() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "unknown character class (nope)");
  }
}

TEST_F(CharacterTest, LevelCapExperienceAndColours) {
  auto c = knight("k", 70);
  EXPECT_EQ(c->get_level(), 70) << "construction stores the level uncapped";
  // The stored flag is not set by the constructor. It turns true only once get_at_level_cap is
  // called, so reading the field directly can give an outdated answer.
  EXPECT_FALSE(c->_at_level_cap);
  EXPECT_TRUE(c->get_at_level_cap());
  EXPECT_TRUE(c->_at_level_cap);
  struct Case {
    int32_t set, level;
    bool cap;
  };
  for (const Case& t :
       {Case{60, 60, true}, Case{59, 59, false}, Case{75, 60, true}, Case{-3, 1, false}, Case{0, 1, false}}) {
    // set_level returns its argument unchanged but stores it limited to 1 to 60: setting 75
    // returns 75 and stores 60. It also refreshes the cap flag in both directions.
    EXPECT_EQ(c->set_level(t.set), t.set);
    EXPECT_EQ(c->get_level(), t.level);
    EXPECT_EQ(c->_at_level_cap, t.cap) << t.set;
  }

  auto colors = std::make_shared<std::vector<KtColor>>(
      std::vector<KtColor>{KtColor(uint32_t{0x00123456}), KtColor(uint32_t{0xFFA0B0C0})});
  auto x = make<Character>("knight", "x", "X", 12.9, 1, colors);
  // get_xp cuts the fraction off, so 12.9 gives 12 and not 13.
  EXPECT_EQ(x->get_xp(), 12);
  colors->push_back(KtColor(uint32_t{1}));
  EXPECT_EQ(x->get_colors()->size(), 2u) << "construction copies the colours";
  // The getter hands out a copy, so clearing it leaves the character's colours as they were.
  x->get_colors()->clear();
  // Eight hex digits with leading zeros kept, and a comma after the last colour too.
  EXPECT_EQ(x->showColors(), "0x00123456,0xFFA0B0C0,");
  x->set_colors(colors);
  colors->clear();
  EXPECT_EQ(x->showColors(), "") << "set_colors keeps the list itself";
}

TEST_F(CharacterTest, FixPointsNeverGoesBelowZero) {
  auto skills = make<SkillLevels>();
  skills->attacks = {3};
  skills->passives = {2, 0, 0, 0};
  auto c = make<Character>("knight", "k", "K", 0.0, 2, nullptr, false, "male", skills);
  // Level 2 less 5 learned levels would be -3, which is raised to 0.
  EXPECT_EQ(c->skill_points, 0);
  c->set_level(9);
  // set_level leaves the points alone, so they have to be recomputed here: 9 - 5 = 4.
  c->fixPoints();
  EXPECT_EQ(c->skill_points, 4);
}

TEST_F(CharacterTest, ACopyCarriesSavedValuesAndOnlyTheWornItems) {
  auto c = knight("k", 7, true);
  (*c->itemHandles)[1] = "armor_ 2";
  (*c->items)[1] = catalogue(ItemClass::Armor, "helm", 2);
  c->skillLevels->passives[0] = 2;
  c->isHidden = true;
  c->set_absent(true);
  c->default_target_boss = false;
  auto d = c->copy();
  EXPECT_EQ(d->get_handle(), "k");
  EXPECT_EQ(d->get_name(), "Sir k");
  EXPECT_TRUE(d->get_isHero());
  EXPECT_EQ(d->get_level(), 7);
  // The copy's item list holds just the worn item, so its index no longer tells the slot: the helm
  // moves from 1 to 0. The handle list keeps the slot positions.
  ASSERT_EQ(d->items->size(), 1u);
  EXPECT_NE((*d->items)[0], (*c->items)[1]) << "an item copy";
  EXPECT_EQ((*d->items)[0]->level, 2);
  EXPECT_EQ(*d->itemHandles, (Handles{"", "armor_ 2", "", ""})) << "no extra entries";
  EXPECT_NE(d->itemHandles, c->itemHandles);
  EXPECT_EQ(d->copy()->itemHandles->size(), 4u);
  d->skillLevels->passives[0] = 0;
  EXPECT_EQ(c->skillLevels->passives[0], 2);
  // One attack level and two passive levels are learned, so 4 of 7 remain.
  EXPECT_EQ(d->skill_points, 7 - 3);
  // Hidden, absent and the targeting choice are not carried over; the copy has the constructor's
  // defaults.
  EXPECT_FALSE(d->isHidden);
  EXPECT_FALSE(d->get_absent());
  EXPECT_TRUE(d->default_target_boss);
}

TEST_F(CharacterTest, TextForm) {
  auto c = make<Character>("knight", "k", "K", 2.5, 3,
                           std::make_shared<std::vector<KtColor>>(1, KtColor(uint32_t{0xFF00FF00})),
                           true);
  // Experience is printed with its fraction, unlike get_xp, and four empty handles show as three
  // bare commas.
  EXPECT_EQ(c->toString(),
            "Character{class=knight handle=k level=3 onField=false xp=2.5 hero=true colors = "
            "0xFF00FF00, itemHandles=[,,,] items=[null,null,null,null]}");
}

TEST_F(CharacterTest, StatsComposeInTheirFixedOrder) {
  auto sword = catalogue(ItemClass::Weapon, "sword", 2);  // attack and range +2
  auto staff = catalogue(ItemClass::Weapon, "staff", 1);  // range +1, special: range = 3
  // Knight level 3: hp 35, attack 14, range 2 (the class's), no table experience.
  struct Case {
    // Names the case in a failure message.
    const char* what;
    bool skills, equip, specials;
    // Both -1 and 0 leave the stats unboosted.
    int32_t boost;
    double attack, range;
  };
  // The order shows in range. The staff's special sets it to 3 in place of the table's 2, and then
  // sword and staff add 2 and 1 for 6. With equipment first, the special would overwrite those
  // bonuses and leave 3. Boost comes after all of that, so attack is (14 + 3 + 1 + 2) * 1.5 = 30,
  // while range is not boosted.
  for (const Case& t : {
           Case{"table only", false, false, false, -1, 14, 2},
           Case{"skills", true, false, false, -1, 14 + 3 + 1, 2},
           Case{"special sets range", true, false, true, -1, 18, 3},
           Case{"special then equipment", true, true, true, -1, 18 + 2, 3 + 2 + 1},
           Case{"equipment without specials", true, true, false, -1, 20, 2 + 2 + 1},
           Case{"boost 0 applies nothing", true, true, true, 0, 20, 6},
           Case{"boost 2 on the whole sum", true, true, true, 2, 20 * 1.5, 6},
           Case{"boost 3", false, false, false, 3, 28, 2},
       }) {
    auto c = wearing(3, {{0, sword}, {2, staff}});
    c->skillLevels->passives = {2, 1, 0, 1};  // tough 2 (+3), keen 1 (+1), lore no boost
    c->_xp = 250.5;
    auto s = c->getStats(t.skills, t.equip, t.boost, t.specials);
    EXPECT_EQ(s->attack, t.attack) << t.what;
    EXPECT_EQ(s->range, t.range) << t.what;
    EXPECT_EQ(s->xp, 250.5) << t.what << ": experience last, never boosted";
    EXPECT_EQ(s->hp, 35) << t.what;
  }
  // Without arguments: skills only.
  auto c = wearing(3, {{0, sword}});
  c->skillLevels->passives = {1, 0, 0, 0};
  // The table's 14 plus 2 for the first level of tough; the worn sword adds nothing unless
  // equipment is asked for.
  EXPECT_EQ(c->getStats()->attack, 16);
  EXPECT_NE(c->getStats(), c->getStats()) << "a new block every call";
}

TEST_F(CharacterTest, SkillBonusEdges) {
  auto c = knight("k", 4);
  // Level 0, an index past the learned list, a non-boost type: nothing.
  c->skillLevels->passives = {0, 2};
  auto s = c->getSkillBonus();
  EXPECT_EQ(s->attack, 4);
  c->skillLevels->passives = {1, 1, 1, 1};
  s = c->getSkillBonus();
  // Tough gives 2 and keen gives 1 at their first level.
  EXPECT_EQ(s->attack, 3) << "two boosts on one stat add up; lore adds nothing";
  // A fresh block starts defense_cap at 1 and not 0, so a passive worth 5 gives 6.
  EXPECT_EQ(s->defense_cap, 6) << "the zeroed block's 1 plus the passive";
  EXPECT_EQ(c->getStats()->defense_cap, 1) << "add leaves defense_cap out";
  // A passive learned past its levels reads "null", which is not a number.
  c->skillLevels->passives = {3, 0, 0, 0};
  // NaN is unequal even to itself, so an equality check could not test for it.
  EXPECT_TRUE(std::isnan(c->getSkillBonus()->attack));
}

TEST_F(CharacterTest, ASpecialThatSetsDefenseCapChangesIt) {
  hub->itemIndex->addDef(def(ItemClass::Accessory, "amulet", {"dodge"}));
  // A leading "=" in the amount replaces the stat, and a leading "-" subtracts from it.
  hub->itemIndex->addItem(
      item(ItemClass::Accessory, "amulet", 1, 0,
           R"({"values":[{"value":"STAT","stat":"defense_cap","amount":"=0.5"},)"
           R"({"value":"STAT","stat":"attack","amount":"-3"}]})"));
  auto c = wearing(1, {{3, catalogue(ItemClass::Accessory, "amulet", 1)}});
  auto s = c->getStats(false, false, -1, true);
  // A special works on the stat block itself, so defense_cap does change here, whereas a skill
  // bonus is lost when its block is added.
  EXPECT_EQ(s->defense_cap, 0.5);
  EXPECT_EQ(s->attack, 10 - 3) << "a subtract special of 3 on attack 10";
}

TEST_F(CharacterTest, EquipBonusSumsEveryWornItem) {
  auto c = wearing(1, {{0, catalogue(ItemClass::Weapon, "sword", 3)},
                       {1, catalogue(ItemClass::Armor, "helm", 2)},
                       {3, catalogue(ItemClass::Accessory, "ring", 1)}});
  auto b = c->getEquipBonus();
  // These items add their level to the stats they raise: the level 3 sword gives 3 to attack and
  // range, the level 2 helm 2 to armor_abs.
  EXPECT_EQ(b->attack, 3);
  EXPECT_EQ(b->range, 3);
  EXPECT_EQ(b->armor_abs, 2);
  EXPECT_EQ(b->dodge, 1);
  EXPECT_EQ(b->hp, 0);
  // Null although the sword does add to attack above, so plain equipment bonuses do not come
  // through this call, and its caller has to check the result.
  EXPECT_EQ(c->getItemBonusStats((*c->items)[0]), nullptr);
}

TEST_F(CharacterTest, StatsWithoutATableRaise) {
  auto c = make<Character>("ghost", "g", "G");
  // Changed after construction, because the constructor itself refuses an unknown class.
  c->_charClass = "nobody";
  EXPECT_THROW(c->getStats(), vellum::core::NullReferenceError);
}

TEST_F(CharacterTest, CoolDownStates) {
  auto c = knight("k");
  c->setCoolingDown(true);
  // Without a true second argument the call does not start a cooldown.
  EXPECT_FALSE(c->cooling_down);
  EXPECT_EQ(c->cooldown_time, 0);
  c->setCoolingDown(true, true);
  EXPECT_TRUE(c->cooling_down);
  EXPECT_EQ(c->updateCoolDown(5), 0);
  EXPECT_TRUE(c->cooling_down) << "held until cleared";
  // A held cooldown keeps its time at -1 although the update returned 0, so the elapsed 5 does not
  // end it.
  EXPECT_EQ(c->cooldown_time, -1);
  c->setCoolingDown(true, false);
  EXPECT_FALSE(c->cooling_down);
  c->cooling_down = true;
  c->cooldown_time = -0.25;
  // A negative time counts up towards zero. -0.25 + 0.5 would pass it, so the result stops at 0
  // and the cooldown ends.
  EXPECT_EQ(c->updateCoolDown(0.5), 0);
  EXPECT_FALSE(c->cooling_down);
  c->cooldown_time = -2;
  EXPECT_EQ(c->updateCoolDown(0.5), -1.5);
  c->cooldown_time = 3;
  EXPECT_EQ(c->updateCoolDown(0.5), 3) << "a positive counter stays";
}

TEST_F(CharacterTest, SkillLevelsByListAndName) {
  // Spending a point also adds to the party's points_spent, which lives here.
  hub->party_data = make<PartyData>();
  auto c = knight("k", 10);
  EXPECT_EQ(c->getSkillLevel("attack", "slash"), 1);
  // The list name is case-sensitive, and a wrong one reads as level 0 without an error.
  EXPECT_EQ(c->getSkillLevel("Attack", "slash"), 0);
  EXPECT_EQ(c->getSkillLevel("passive", "Tough"), 0);
  c->incrementSkillLevel("passive", "keen");
  EXPECT_EQ(c->getSkillLevel("passive", "keen"), 1);
  EXPECT_EQ(c->skill_points, 8);
  EXPECT_EQ(hub->party_data->points_spent, 1);
  EXPECT_EQ(c->get_skillPointsSpent(), 1);
  EXPECT_TRUE(c->get_canUndoSkills());
  // An unknown skill is still charged; a short list grows.
  c->incrementSkillLevel("passive", "nope");
  EXPECT_EQ(c->skill_points, 7);
  EXPECT_EQ(hub->party_data->points_spent, 2);
  c->skillLevels->passives.clear();
  c->incrementSkillLevel("passive", "lore");
  // Lore is the fourth passive, so the emptied list is filled with zeros up to index 3 before the
  // level is raised.
  EXPECT_EQ(c->skillLevels->passives, (std::vector<int32_t>{0, 0, 0, 1}));
  c->setSkillLevel("attack", "slash", 4);
  EXPECT_EQ(c->getSkillLevel("attack", "slash"), 4);
  EXPECT_EQ(c->skill_points, 6) << "setting charges nothing";
}

TEST_F(CharacterTest, UndoTakesBackIncrementsAndALevelUp) {
  hub->party_data = make<PartyData>();
  auto c = knight("k", 5);
  // Takes the undo copies that restoreSkills goes back to; the level is saved with the skills.
  c->backupSkills();
  c->restoreSkills();
  EXPECT_EQ(hub->party_data->points_spent, 0) << "a restore right after a backup refunds nothing";
  c->incrementSkillLevel("attack", "slash");
  c->incrementSkillLevel("passive", "tough");
  c->incrementSkillLevel("passive", "tough");
  c->set_level(6);
  // Of 4 points three are spent, and gaining a level adds none by itself.
  EXPECT_EQ(c->skill_points, 1);
  EXPECT_EQ(hub->party_data->points_spent, 3);
  c->restoreSkills();
  EXPECT_EQ(c->skillLevels->attacks, (std::vector<int32_t>{1}));
  EXPECT_EQ(c->skillLevels->passives, (std::vector<int32_t>{0, 0, 0, 0}));
  // The three refunded points bring this back to 4, and the party total drops from 3 to 0.
  EXPECT_EQ(c->skill_points, 4);
  EXPECT_EQ(c->get_level(), 5);
  EXPECT_EQ(hub->party_data->points_spent, 0);
  EXPECT_EQ(c->get_skillPointsSpent(), 0);
  EXPECT_FALSE(c->get_canUndoSkills());
  // The undo copies outlive a restore, so later changes can be undone without another backup.
  EXPECT_TRUE(c->skillsBackedUp);
  c->restoreSkills();
  EXPECT_EQ(c->skill_points, 4);
  EXPECT_EQ(hub->party_data->points_spent, 0) << "a second restore changes nothing";

  // setSkillLevel is undone too, without a refund.
  c->setSkillLevel("passive", "keen", 2);
  c->restoreSkills();
  EXPECT_EQ(c->getSkillLevel("passive", "keen"), 0);
  EXPECT_EQ(hub->party_data->points_spent, 0);

  c->incrementSkillLevel("passive", "keen");
  // Freezing drops the undo copies, which makes the changes so far permanent.
  c->freezeSkills();
  EXPECT_FALSE(c->skillsBackedUp);
  EXPECT_FALSE(c->skillLevels->attacks_old);
  c->restoreSkills();
  EXPECT_EQ(c->getSkillLevel("passive", "keen"), 1) << "frozen changes stay";
}

TEST_F(CharacterTest, RestoreWithoutUndoCopiesRestoresNothing) {
  hub->party_data = make<PartyData>();
  auto c = knight("k", 5);
  c->restoreSkills();  // from the closed state: marks a backup without taking copies
  c->incrementSkillLevel("passive", "tough");
  c->restoreSkills();
  // With no copies to go back to, the level stays learned, its point stays spent (4 - 1 = 3) and
  // the party total keeps its 1.
  EXPECT_EQ(c->getSkillLevel("passive", "tough"), 1);
  EXPECT_EQ(c->skill_points, 3);
  EXPECT_EQ(hub->party_data->points_spent, 1);
  EXPECT_FALSE(c->get_canUndoSkills());
}

TEST_F(CharacterTest, Respec) {
  auto hero = make<Character>("mcguffin", "mcguffin", "Ada", 0.0, 8);
  hero->skillLevels->attacks = {3, 1, 0};
  hero->skillLevels->passives = {2};
  hero->respecSkills();
  // The 3 falls to 1, while the 1 and the unlearned 0 stay.
  EXPECT_EQ(hero->skillLevels->attacks, (std::vector<int32_t>{1, 1, 0}));
  EXPECT_EQ(hero->skillLevels->passives, (std::vector<int32_t>{2}));
  // Respec sets the points to the level minus one, 8 - 1, without subtracting the levels still in
  // the lists.
  EXPECT_EQ(hero->skill_points, 7);
  auto c = knight("k", 6);
  c->skillLevels->attacks = {3};
  c->skillLevels->passives = {1, 1, 1, 1};
  c->respecSkills();
  EXPECT_EQ(c->skillLevels->attacks, (std::vector<int32_t>{1}));
  EXPECT_EQ(c->skillLevels->passives, (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(c->skill_points, 5);
}

// Level 12 less the 3 + 2 + 2 learned levels makes 5. A saved 2 is raised to that, while a saved 6
// is kept.
TEST_F(CharacterTest, LoadingASaveRaisesPointsButNeverLowersThem) {
  struct Case {
    int32_t saved, loaded;
  };
  for (const Case& t : {Case{2, 5}, Case{5, 5}, Case{6, 6}}) {
    auto save = make<CharacterSave>();
    save->_charClass = "knight";
    save->_handle = "h";
    save->_name = "Hal";
    save->_level = 12;
    save->_xp = 40.5;
    save->_isHero = true;
    save->_sex = "female";
    save->_onField = true;
    save->skillLevels->attacks = {3};
    save->skillLevels->passives = {2, 2, 0, 0};
    save->skill_points = t.saved;
    save->_colors = std::make_shared<std::vector<KtColor>>(1, KtColor(uint32_t{7}));
    save->_item_handles = std::make_shared<Handles>(Handles{"weapon_ 1"});
    save->default_target_priority = "weakest";
    save->default_target_boss = false;
    save->default_target_cheap = true;
    // Class, handle and name all differ from the save, so each check below shows that the value
    // was replaced.
    auto c = make<Character>("berserker", "temphandle", "TempName");
    c->loadFromCharacterSave(save);
    EXPECT_EQ(c->skill_points, t.loaded) << t.saved;
    EXPECT_EQ(c->get_charClass(), "knight");
    EXPECT_EQ(c->class_ptr, hub->list_classes->at(0));
    EXPECT_EQ(c->get_handle(), "h");
    EXPECT_EQ(c->get_level(), 12);
    EXPECT_EQ(c->_xp, 40.5);
    EXPECT_TRUE(c->get_isHero());
    EXPECT_TRUE(c->get_onField());
    EXPECT_EQ(c->_sex, "female");
    EXPECT_EQ(c->default_target_priority, "weakest");
    EXPECT_FALSE(c->default_target_boss);
    EXPECT_TRUE(c->default_target_cheap);
    EXPECT_EQ(c->items->size(), 1u) << "the placeholder's item list stays";
    // The save is changed after loading to show that colours, handles and skill levels were
    // copied, not shared.
    save->_colors->at(0) = KtColor(uint32_t{9});
    save->_item_handles->clear();
    save->skillLevels->attacks[0] = 0;
    EXPECT_EQ(c->showColors(), "0x00000007,");
    EXPECT_EQ(*c->itemHandles, (Handles{"weapon_ 1"}));
    EXPECT_EQ(c->skillLevels->attacks, (std::vector<int32_t>{3}));
  }
}

TEST_F(CharacterTest, LoadingANullSaveOrAnUnknownClass) {
  auto c = knight("k", 5);
  c->loadFromCharacterSave(nullptr);
  // A null save still empties the skill levels, while points and handle remain.
  EXPECT_TRUE(c->skillLevels->attacks.empty());
  EXPECT_EQ(c->skill_points, 4) << "the points stay";
  EXPECT_EQ(c->get_handle(), "k");

  auto save = make<CharacterSave>();
  // The constructor raises on an unknown class, but loading stores the name and keeps the old
  // class record, so the two can disagree.
  save->_charClass = "dragon";
  save->_level = 1;
  c->loadFromCharacterSave(save);
  EXPECT_EQ(c->get_charClass(), "dragon");
  EXPECT_EQ(c->get_className(), "The knight") << "the class record stays the placeholder's";
}

TEST_F(CharacterTest, ItemSlotsByClassTypeAndTaken) {
  auto c = knight("k");
  *c->itemHandles = {"weapon_ 1", "", ""};  // shorter than the four slots
  struct Case {
    ItemClass itemClass;
    const char* type;
    // No value means that the slot may be free or taken.
    std::optional<bool> free;
    int32_t slot;
  };
  // A slot is taken when its handle is not empty. "sword" fits slots 0 and 2, and 0 is taken, so
  // asking for a free one gives 2. Slot 3 lies past the end of the handle list and counts as free.
  // If nothing fits, the answer is -1.
  for (const Case& t :
       {Case{ItemClass::Weapon, "sword", std::nullopt, 0},
        Case{ItemClass::Weapon, "sword", true, 2}, Case{ItemClass::Weapon, "sword", false, 0},
        Case{ItemClass::Weapon, "Sword", std::nullopt, -1},
        Case{ItemClass::Armor, "sword", std::nullopt, -1},
        Case{ItemClass::Armor, "helm", false, -1}, Case{ItemClass::Accessory, "ring", true, 3},
        Case{ItemClass::Accessory, "ring", false, -1}}) {
    EXPECT_EQ(c->getItemSlot(t.itemClass, t.type, t.free), t.slot)
        << t.type << " " << (t.free ? (*t.free ? "free" : "taken") : "any");
  }
}

TEST_F(CharacterTest, FieldsReachableByName) {
  auto c = knight("k");
  // Setting the property goes through the same limit as set_level, so 75 becomes 60 and the cap
  // flag is updated.
  vellum::core::Reflect::setProperty(*c, "_level", 75);
  EXPECT_EQ(c->get_level(), 60);
  EXPECT_TRUE(c->_at_level_cap);
  vellum::core::Reflect::setField(*c, "default_target_priority", "closest");
  EXPECT_EQ(c->default_target_priority, "closest");
  EXPECT_EQ(vellum::core::Reflect::getField(*c, "_name").asString(), "Sir k");
}

}  // namespace
}  // namespace com::corvanta::vexil
