/*
 * Checks how a battle layout keeps heroes' squares, boosts, target choices and switched-off
 * attacks, both in memory and as save XML. The fixture fills the hub with classes and a level-up
 * table; its helpers build bare defender sprites and save text, which the tests feed to a layout
 * before looking at its map. Entries are keyed by class id and handle, so a sprite and a saved
 * entry of one hero meet in the same slot. The hub's MAX_BOOST sets the length of the lists of
 * disabled attacks.
 */
#include "vexil/battle/BattleLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/TargetType.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/LevelUpTable.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// A hub with the shipped level-up table (MAX_BOOST 5 unless a case changes it) and a knight,
// a protected-hero and an ally class.
class BattleLayoutTest : public testing::UserFoldersFixture {
 protected:
  void SetUp() override {
    UserFoldersFixture::SetUp();
    // A new table for each test, so the case that lowers MAX_BOOST to 3 cannot shorten the lists
    // another test expects.
    hub->level_up_table = make<LevelUpTable>();
    hub->list_classes = std::make_shared<std::vector<Ref<CharacterClass>>>();
    knight = make<CharacterClass>("knight");
    hero = make<CharacterClass>("mcguffin");
    hero->isMcguffin = true;
    ally = make<CharacterClass>("squire");
    ally->isAlly = true;
    for (const auto& c : {knight, hero, ally}) hub->list_classes->push_back(c);
  }

  // Only the fields the layout tests need are set, and the sprite joins no battlefield. The class
  // id and handle make its key: knight and "k1" give "knight_k1". The square is given before the
  // layout's origin is subtracted.
  Ref<DefenderSprite> defender(const Ref<CharacterClass>& cls, const std::string& handle, int32_t x,
                               int32_t y) {
    auto d = make<DefenderSprite>();
    d->charClass = cls;
    d->character = make<Character>(cls->id, handle, handle);
    d->squareX = x;
    d->squareY = y;
    return d;
  }

  static XmlElement save(const std::string& inner) {
    return XmlElement::parse("<save>" + inner + "</save>", "save.xml").firstElement();
  }

  Ref<CharacterClass> knight, hero, ally;
  // GoogleTest builds a new fixture object per test, so each starts with an empty, unlocked
  // layout. Its origin is zero until a test sets it: a hero on square 6 is then recorded at 6.
  Ref<BattleLayout> layout = make<BattleLayout>();
};

// The defender holds one switched-off attack per boost level given.
void switchOff(const vellum::core::Ref<DefenderSprite>& d, std::vector<int32_t> levels) {
  d->list_attacks = std::make_shared<CreatureSprite::Attacks>();
  for (int32_t level : levels) {
    auto a = vellum::core::make<CreatureAttack>();
    // The boost level doubles as the index in attacksDisabled: levels {1, 3} with MAX_BOOST 5 give
    // {false, true, false, true, false}.
    a->min_boost = level;
    a->man_disabled = true;
    d->list_attacks->push_back(a);
  }
}

TEST_F(BattleLayoutTest, StartKeepsTheSameBattleAndClearsAnother) {
  struct Case {
    const char* level;
    const char* difficulty;
    bool kept;
  };
  for (auto c : {Case{"ford", "easy", true}, Case{"marsh", "easy", false},
                 Case{"ford", "hard", false}}) {
    // The cases share one layout, so each begins by dropping what the case before it left.
    layout->clear();
    layout->start("ford", "easy");
    layout->add(defender(knight, "k1", 3, 3));
    // The entry survives only if level and difficulty both match the running battle; a change in
    // either empties the map. The new names are taken over in each case.
    layout->start(c.level, c.difficulty);
    EXPECT_EQ(layout->isEmpty(), !c.kept) << c.level << c.difficulty;
    EXPECT_EQ(layout->levelID, c.level);
    EXPECT_EQ(layout->difficulty, c.difficulty);
  }
  layout->locked = true;
  layout->clear();
  EXPECT_FALSE(layout->locked);
  EXPECT_EQ(layout->levelID, "");
  EXPECT_EQ(layout->difficulty, "unknown");
}

TEST_F(BattleLayoutTest, AddRecordsTheSquareFromTheOriginAndUpdatesItsEntry) {
  // The origin is subtracted from the sprite's square: (7, 3) becomes (5, 2), and after the move
  // to column 8 the entry reads 6.
  layout->originX = 2;
  layout->originY = 1;
  auto k = defender(knight, "k1", 7, 3);
  k->boost = 2;
  k->target_priority = enums::TargetType::WEAKEST;
  k->target_cheap = true;
  k->target_boss = true;
  k->target_bulldog = true;
  switchOff(k, {1});
  layout->add(k);
  ASSERT_EQ(layout->map.size(), 1u);
  const auto& e = layout->map.at("knight_k1");
  EXPECT_EQ(e->x, 5);
  EXPECT_EQ(e->y, 2);
  EXPECT_EQ(e->boost, 2);
  EXPECT_EQ(e->charClass, "knight");
  EXPECT_EQ(e->handle, "k1");
  EXPECT_EQ(e->target->priority, "weakest");
  EXPECT_TRUE(e->target->cheap);
  EXPECT_TRUE(e->target->boss);
  EXPECT_FALSE(e->target->bulldog);
  EXPECT_EQ(*e->attacksDisabled, (std::vector<bool>{false, true, false, false, false}));
  k->squareX = 8;
  // Same class and handle, so the second add rewrites the entry instead of making another.
  layout->add(k);
  EXPECT_EQ(layout->map.size(), 1u);
  EXPECT_EQ(layout->map.at("knight_k1")->x, 6);
  EXPECT_EQ(layout->map.at("knight_k1")->y, 2);
  // Protected heroes, allies and a locked layout record nothing.
  layout->add(defender(hero, "keeper", 1, 1));
  layout->add(defender(ally, "s1", 1, 1));
  layout->locked = true;
  layout->add(defender(knight, "k2", 1, 1));
  EXPECT_EQ(layout->map.size(), 1u);
  // The lock holds back removal as well as adding, so k1 stays until the layout is unlocked.
  layout->remove(k);
  EXPECT_EQ(layout->map.size(), 1u);
  layout->locked = false;
  // Removing a hero that has no entry leaves the others alone.
  layout->remove(defender(knight, "other", 0, 0));
  EXPECT_EQ(layout->map.size(), 1u);
  layout->remove(k);
  EXPECT_TRUE(layout->isEmpty());
}

TEST_F(BattleLayoutTest, ReadsASavedFormation) {
  // State set before the read, to show that fromXML merges into the map and leaves the origin and
  // the lock as they were.
  layout->add(defender(knight, "old", 1, 1));
  layout->originX = 4;
  layout->locked = true;
  // The result is false here and also for a save without the element, so it does not tell whether
  // a formation was read.
  EXPECT_FALSE(layout->fromXML(save(
      "<battle_layout level=\"ford\" difficulty=\"Normal\">"
      "<entry char_class=\"knight\" handle=\"k1\" x=\"3\" y=\"-2\" boost=\"x\" attacks_disabled=\"1,3\">"
      "<target priority=\"first\" chance=\"TRUE\" effect=\"1\" cheap=\"yes\" bulldog=\"true\"/></entry>"
      "<entry char_class=\"knight\" handle=\"k2\" x=\"7y\"/>"
      "<entry char_class=\"knight\" handle=\"k3\" attacks_disabled=\" 2,,-1,x,4,5,99\"/>"
      "<entry char_class=\"knight\" handle=\"k2\" x=\"9\"/>"
      "</battle_layout>")));
  // Difficulty names are normalised on reading: "Normal" is stored as "medium".
  EXPECT_EQ(layout->difficulty, "medium");
  EXPECT_EQ(layout->levelID, "ford");
  EXPECT_TRUE(layout->locked);
  EXPECT_EQ(layout->originX, 4);
  ASSERT_EQ(layout->map.size(), 4u);  // the old entry stays
  const auto& k1 = *layout->map.at("knight_k1");
  // Saved squares are already relative to the origin: x="3" stays 3 although originX is 4.
  EXPECT_EQ(k1.x, 3);
  EXPECT_EQ(k1.y, -2);
  // A boost that is not a number reads as 0.
  EXPECT_EQ(k1.boost, 0);
  ASSERT_TRUE(k1.target);
  EXPECT_EQ(k1.target->priority, "first");
  // Flags accept "true" in either case and "1"; "yes" counts as false.
  EXPECT_TRUE(k1.target->chance);
  EXPECT_TRUE(k1.target->effect);
  EXPECT_FALSE(k1.target->cheap);
  EXPECT_TRUE(k1.target->bulldog);
  EXPECT_FALSE(k1.target->boss);
  EXPECT_EQ(*k1.attacksDisabled, (std::vector<bool>{false, true, false, true, false}));
  // The later of two entries of one hero wins; without a target child there is none.
  const auto& k2 = *layout->map.at("knight_k2");
  EXPECT_EQ(k2.x, 9);
  EXPECT_FALSE(k2.target);
  // A missing attribute still gives a full-length list, all false. In k3's list below, " 2" and
  // "4" are kept, while the empty item, -1, x, 5 and 99 are skipped without spoiling the rest.
  EXPECT_EQ(*k2.attacksDisabled, std::vector<bool>(5, false));
  // Indexes at or past MAX_BOOST name no attack: the list keeps its length.
  EXPECT_EQ(*layout->map.at("knight_k3")->attacksDisabled,
            (std::vector<bool>{false, false, true, false, true}));
  // A save without the element changes nothing; a missing difficulty reads "unknown".
  EXPECT_FALSE(layout->fromXML(save("<party/>")));
  EXPECT_EQ(layout->map.size(), 4u);
  layout->fromXML(save("<battle_layout/>"));
  EXPECT_EQ(layout->difficulty, "unknown");
  // MAX_BOOST is looked up at the time of reading: with 3 the list has slots 0 to 2, so of "1,3"
  // only index 1 remains.
  hub->level_up_table->MAX_BOOST = 3;
  layout->fromXML(save("<battle_layout><entry char_class=\"knight\" handle=\"k1\" "
                       "attacks_disabled=\"1,3\"/></battle_layout>"));
  EXPECT_EQ(*layout->map.at("knight_k1")->attacksDisabled, (std::vector<bool>{false, true, false}));
}

TEST_F(BattleLayoutTest, AHeroReadFromASaveIsUpdatedAndRemovedByItsEntry) {
  layout->fromXML(save("<battle_layout><entry char_class=\"knight\" handle=\"k1\" x=\"1\"/></battle_layout>"));
  auto k = defender(knight, "k1", 6, 6);
  // The saved entry and the new sprite share a key, so add moves the hero from 1 to 6 and gives
  // the entry the target it lacked.
  layout->add(k);
  EXPECT_EQ(layout->map.size(), 1u);
  EXPECT_EQ(layout->map.at("knight_k1")->x, 6);
  EXPECT_TRUE(layout->map.at("knight_k1")->target);
  layout->remove(k);
  EXPECT_TRUE(layout->isEmpty());
}

TEST_F(BattleLayoutTest, WritesWhatItReadsBack) {
  layout->start("ford", "hard");
  auto k = defender(knight, "k1", 5, 4);
  k->boost = 3;
  k->target_priority = enums::TargetType::BOSS;
  k->target_chance = true;
  k->target_bulldog = true;
  switchOff(k, {1, 3});
  layout->add(k);
  // Level and difficulty repeat those of the start above; the read adds a second hero beside k1,
  // one with no target.
  layout->fromXML(save("<battle_layout level=\"ford\" difficulty=\"hard\">"
                       "<entry char_class=\"knight\" handle=\"bare\" x=\"2\"/></battle_layout>"));
  const XmlElement written = layout->toXML();
  EXPECT_EQ(written.name(), "battle_layout");
  EXPECT_EQ(written.attribute("level"), "ford");
  EXPECT_EQ(written.attribute("difficulty"), "hard");
  // The bare hero is written first although k1 was added earlier, so the order is not that of
  // insertion; the indexes below depend on it.
  auto entries = written.elements("entry");
  ASSERT_EQ(entries.size(), 2u);
  // The entry without a target writes an empty priority and false flags.
  const XmlElement& bare = entries[0];
  EXPECT_EQ(bare.attribute("handle"), "bare");
  // With nothing switched off the attribute is left out, which reads back as all false.
  EXPECT_FALSE(bare.hasAttribute("attacks_disabled"));
  EXPECT_EQ(bare.element("target").attribute("priority"), "");
  EXPECT_EQ(bare.element("target").attribute("chance"), "false");
  const XmlElement& k1 = entries[1];
  EXPECT_EQ(k1.attribute("x"), "5");
  EXPECT_EQ(k1.attribute("boost"), "3");
  // The indexes of the true slots, joined by commas.
  EXPECT_EQ(k1.attribute("attacks_disabled"), "1,3");
  EXPECT_EQ(k1.element("target").attribute("priority"), "boss");
  EXPECT_EQ(k1.element("target").attribute("chance"), "true");
  EXPECT_EQ(k1.element("target").attribute("bulldog"), "false");
  // Read back into a fresh layout, the switched-off attacks survive.
  auto back = make<BattleLayout>();
  // Goes through printed text rather than handing over the element, so the printing and parsing
  // are covered too.
  back->fromXML(XmlElement::parse("<save>" + written.print() + "</save>", "save.xml").firstElement());
  ASSERT_EQ(back->map.size(), 2u);
  EXPECT_EQ(*back->map.at("knight_k1")->attacksDisabled,
            (std::vector<bool>{false, true, false, true, false}));
  EXPECT_EQ(back->map.at("knight_k1")->target->priority, "boss");
  EXPECT_EQ(back->levelID, "ford");
  // Destroying a layout also empties its map.
  back->destroy();
  EXPECT_TRUE(back->isEmpty());
}

}  // namespace
}  // namespace com::corvanta::vexil
