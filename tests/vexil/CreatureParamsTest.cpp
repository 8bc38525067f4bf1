/*
 * Checks the text form of parameter records and what destroying them does: graphics and stats are
 * destroyed with the record, the type list is merely released, and the name survives.
 */
#include <gtest/gtest.h>

#include "kite/editors/EntityGraphics.h"
#include "vellum/core/Object.h"
#include "vexil/creatures/CreatureParams.h"
#include "vexil/creatures/EntityParams.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

TEST(CreatureParams, TextFormAndDestroy) {
  auto p = make<CreatureParams>();
  EXPECT_FALSE(p->name || p->graphics || p->stats || p->list_types);
  EXPECT_EQ(p->toString(), "CreatureParams{null}");
  p->name = "slime";
  EXPECT_EQ(p->toString(), "CreatureParams{slime}");

  auto g = make<kite::editors::EntityGraphics>();
  g->skinName = "green";
  p->graphics = g;
  p->stats = make<CreatureStats>();
  p->stats->weaks = std::make_shared<CreatureStats::Interactions>(
      CreatureStats::Interactions{{"burn", "dmg_mult", 2}});
  // A second handle on the list, needed to see that destroying the params reaches into the stats
  // and does not just drop them.
  auto weaks = p->stats->weaks;
  auto types = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b"});
  p->list_types = types;

  p->destroy();
  EXPECT_FALSE(p->graphics || p->stats || p->list_types);
  EXPECT_EQ(p->name, "slime");
  EXPECT_EQ(g->skinName, "") << "the graphics were destroyed";
  EXPECT_TRUE(weaks->empty()) << "the stats were destroyed";
  EXPECT_EQ(types->size(), 2u) << "the type list is only dropped";
  p->destroy();  // twice, and with nothing left to destroy
  EXPECT_EQ(p->toString(), "CreatureParams{slime}");

  auto e = make<EntityParams>();
  // The base record prints its type name, whereas CreatureParams prints the creature's name.
  EXPECT_EQ(e->toString(), "com.corvanta.vexil.EntityParams");
  e->name = "spark";
  e->destroy();
  EXPECT_EQ(e->name, "spark");
}

}  // namespace
}  // namespace com::corvanta::vexil
