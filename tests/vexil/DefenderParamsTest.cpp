/*
 * Tests the record that holds what a defender is built from: its constructor, copy, typed stats,
 * text form and destroy. SetUp prepares one valid set of parts, and build turns it into a record
 * with the flags a test asks for. The record copies most parts but shares the character and the
 * type list, so the tests compare pointers as well as values.
 */
#include "vexil/creatures/DefenderParams.h"

#include <gtest/gtest.h>

#include "kite/editors/EntityGraphics.h"
#include "vellum/core/Error.h"
#include "vexil/PartyFixture.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/spells/DefenderStats.h"

namespace com::corvanta::vexil {
namespace {

using kite::editors::EntityGraphics;
using vellum::core::make;
using vellum::core::Ref;

class DefenderParamsTest : public testing::PartyFixture {
 protected:
  void SetUp() override {
    PartyFixture::SetUp();
    character = knight("kay");
    cls = hub->list_classes->at(0);
    graphics = make<EntityGraphics>();
    graphics->name = "knight";
    stats = make<DefenderStats>();
    stats->attack = 7;
    // The null in the middle is deliberate: the record drops it and closes the gap, so "bash"
    // moves from index 2 to 1.
    attacks = std::make_shared<DefenderParams::Attacks>(DefenderParams::Attacks{
        make<CreatureAttack>("slash"), nullptr, make<CreatureAttack>("bash")});
    loc = std::make_shared<vellum::geom::Point>(3, 4);
  }
  Ref<DefenderParams> build(bool ally = false, bool mcguffin = false, bool minion = false,
                            std::shared_ptr<std::vector<std::string>> types = nullptr) {
    return make<DefenderParams>(character, cls, loc, graphics, stats, attacks, ally, mcguffin,
                                minion, types);
  }
  Ref<Character> character;
  Ref<CharacterClass> cls;
  Ref<EntityGraphics> graphics;
  Ref<DefenderStats> stats;
  std::shared_ptr<DefenderParams::Attacks> attacks;
  std::shared_ptr<vellum::geom::Point> loc;
};

TEST_F(DefenderParamsTest, FlagsComeInTheOrderAllyHeroMinion) {
  struct Case {
    bool ally, mcguffin, minion;
  };
  // No row sets more than one flag, so two swapped constructor arguments would be noticed.
  for (const Case& t : {Case{false, false, false}, Case{true, false, false},
                        Case{false, true, false}, Case{false, false, true}}) {
    auto p = build(t.ally, t.mcguffin, t.minion);
    EXPECT_EQ(p->isAlly, t.ally);
    EXPECT_EQ(p->isMcguffin, t.mcguffin);
    EXPECT_EQ(p->isMinion, t.minion);
    EXPECT_EQ(p->squareScale, 1);
  }
}

TEST_F(DefenderParamsTest, TheRecordOwnsPrivateCopies) {
  auto types = std::make_shared<std::vector<std::string>>(1, "armored");
  auto p = build(false, false, false, types);
  EXPECT_EQ(p->name, "Sir kay");
  EXPECT_EQ(p->char_, character);
  EXPECT_NE(p->charClass, cls);
  EXPECT_EQ(p->charClass->id, "knight");
  EXPECT_NE(p->loc, loc);
  EXPECT_EQ(p->loc->x, 3);
  EXPECT_NE(p->graphics, graphics);
  EXPECT_NE(p->stats, stats);
  EXPECT_EQ(p->get_defenderStats()->attack, 7);
  ASSERT_EQ(p->attacks->size(), 2u) << "missing attacks are left out";
  EXPECT_NE((*p->attacks)[0], (*attacks)[0]);
  EXPECT_EQ((*p->attacks)[1]->name, "bash");
  EXPECT_EQ(p->list_types, types) << "shared";

  // Both fields are changed before copying to tell them apart: the scale is carried over, while
  // the name is built anew and loses the change.
  p->squareScale = 2;
  p->name = "Renamed";
  auto c = p->copy();
  EXPECT_EQ(c->squareScale, 2);
  EXPECT_EQ(c->name, "Sir kay") << "the name is read from the character again";
  EXPECT_EQ(c->char_, character);
  EXPECT_NE(c->charClass, p->charClass);
  EXPECT_NE(c->loc, p->loc);
  EXPECT_NE(c->stats, p->stats);
  EXPECT_NE(c->graphics, p->graphics);
  EXPECT_NE((*c->attacks)[0], (*p->attacks)[0]);
  // Writing through the copy shows that the parts are separate objects in depth: the original
  // keeps x at 3 and attack at 7.
  c->loc->x = 9;
  c->get_defenderStats()->attack = 1;
  EXPECT_EQ(p->loc->x, 3);
  EXPECT_EQ(p->get_defenderStats()->attack, 7);
  c->list_types->push_back("flying");
  EXPECT_EQ(p->list_types->size(), 2u) << "the type list stays shared";

  // Location and stats may be null and stay null. An omitted type list becomes an empty one, so
  // readers need not test it before use.
  auto bare = make<DefenderParams>(character, cls, nullptr, graphics, nullptr, attacks);
  EXPECT_FALSE(bare->loc);
  EXPECT_FALSE(bare->stats);
  EXPECT_TRUE(bare->list_types && bare->list_types->empty());
}

TEST_F(DefenderParamsTest, StatsOfAnotherKindReadAsMissing) {
  auto p = build();
  // The field accepts other kinds of stats, but the typed getter yields null for them. A copy ends
  // up with no stats at all, not with the foreign ones.
  p->stats = make<EnemyStats>();
  EXPECT_FALSE(p->get_defenderStats());
  EXPECT_FALSE(p->copy()->stats);
}

TEST_F(DefenderParamsTest, TextForm) {
  // The list is changed before each build because a record copies it; one built earlier would not
  // see the new attacks.
  attacks->clear();
  EXPECT_EQ(build()->toString(), "DefenderParam{Sir kay,[]}");
  attacks->push_back(make<CreatureAttack>("slash"));
  attacks->push_back(make<CreatureAttack>("bash"));
  auto p = build();
  EXPECT_EQ(p->toString(), "DefenderParam{Sir kay,[" + (*p->attacks)[0]->toString() + "," +
                               (*p->attacks)[1]->toString() + "]}");
}

TEST_F(DefenderParamsTest, RequiredPartsAndDestroy) {
  // Character, class, graphics and attack list are each left out in turn, with the other parts
  // valid, so the throw can only come from the missing one.
  EXPECT_THROW(make<DefenderParams>(nullptr, cls, loc, graphics, stats, attacks),
               vellum::core::Error);
  EXPECT_THROW(make<DefenderParams>(character, nullptr, loc, graphics, stats, attacks),
               vellum::core::Error);
  EXPECT_THROW(make<DefenderParams>(character, cls, loc, nullptr, stats, attacks),
               vellum::core::Error);
  EXPECT_THROW(make<DefenderParams>(character, cls, loc, graphics, stats, nullptr),
               vellum::core::Error);
  auto p = build();
  // Only graphics, stats and type list are released. The character, class, location and attacks
  // stay readable, but copy no longer works because the constructor insists on graphics.
  p->destroy();
  EXPECT_FALSE(p->graphics);
  EXPECT_FALSE(p->stats);
  EXPECT_FALSE(p->list_types);
  EXPECT_EQ(p->attacks->size(), 2u);
  EXPECT_TRUE(p->charClass && p->loc && p->char_);
  EXPECT_THROW(p->copy(), vellum::core::Error) << "a destroyed record has no graphics to copy";
}

}  // namespace
}  // namespace com::corvanta::vexil
