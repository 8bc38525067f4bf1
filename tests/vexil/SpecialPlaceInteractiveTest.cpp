/*
 * Checks how a special turns the level of its linked spell into interactives placed on tiles. The
 * level acts as a budget: each tile takes an entry and spends its level until the budget or the
 * tiles run out. Placements are compared as text, so order, coordinates, asset and layer are
 * checked together. The fixture supplies the hero, the spell list and the trace lines.
 */
#include "vexil/data/OmniData.h"
#include "vexil/spells/SpecialPlaceInteractive.h"

#include "BattleSpecialsFixture.h"
#include "kite/math/KtPoint.h"

namespace com::corvanta::vexil {
namespace {

using namespace testing;
using kite::math::KtPoint;
using vellum::core::cast;

using PlaceTest = BattleSpecialsTest;

Ref<SpecialPlaceInteractive> place(const std::string& keys) {
  return cast<SpecialPlaceInteractive>(
      one(R"({"value":"PLACE_INTERACTIVE","linked_spell":"ward")" + keys + "}"));
}

SpecialPlaceInteractive::Points tiles(std::initializer_list<std::pair<double, double>> xy) {
  SpecialPlaceInteractive::Points points;
  for (auto [x, y] : xy) points.push_back(KtPoint::get(x, y));
  return points;
}

// Writes each placement as (x,y,asset,layer); no placements give an empty text.
std::string show(const std::vector<SpecialPlaceInteractive::Placement>& placements) {
  std::string s;
  for (const auto& p : placements)
    s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + p.asset + "," +
         std::to_string(p.layer) + ")";
  return s;
}

TEST_F(PlaceTest, FillsTheTilesInTurn) {
  struct Case {
    double level;
    const char* interactives;
    std::vector<std::pair<double, double>> tiles;
    const char* placed;
  };
  // Level 3 with entries of level 1 and 2 takes B first, leaving 1, which buys A. Level 2 with
  // only A fills two of five tiles and stops.
  const Case cases[] = {
      {3,
       R"([{"level":1,"name":"A"},{"level":2,"name":"B"}])",
       {{1, 1}, {2, 1}},
       "(1,1,B,0)(2,1,A,0)"},
      {2,
       R"([{"level":1,"name":"A"}])",
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
       "(0,0,A,0)(1,0,A,0)"},
      {2, R"([{"level":1,"name":"A"},{"level":3,"name":"C"}])", {{5, 5}}, "(5,5,A,0)"},
      {1, R"([{"level":2,"name":"B"}])", {{5, 5}}, "(5,5,,0)"},
      {1, R"([{"level":1,"name":"A"}])", {{2.9, -0.5}}, "(2,0,A,0)"},
      {0, R"([{"level":1,"name":"A"}])", {{1, 1}}, ""},
      {3, R"([{"level":1,"name":"A"}])", {}, ""},
      {1, R"([{"name":"first"},{"level":"1","name":"later"}])", {{1, 1}}, "(1,1,later,0)"},
  };
  for (const Case& c : cases) {
    // The spell is registered anew with each case's level, so the previous one must go first.
    OmniData::OMNI->list_base_spells->clear();
    addSpell("ward", c.level, 3);
    auto p = place(std::string(R"(,"interactives":)") + c.interactives);
    SpecialPlaceInteractive::Points points;
    for (auto [x, y] : c.tiles) points.push_back(KtPoint::get(x, y));
    // Coordinates lose their fraction towards zero: 2.9 becomes 2 and -0.5 becomes 0. When no
    // entry is affordable, a tile is still placed with an empty asset.
    EXPECT_EQ(show(p->getPlacements(points, hero)), c.placed) << c.level << " " << c.interactives;
  }
}

TEST_F(PlaceTest, PlacesNothingWithoutInteractivesOrAKnownSpell) {
  addSpell("ward", 3, 3);
  // A single object where a list is expected leaves the field null, and placing then yields
  // nothing.
  auto none = place(R"(,"interactives":{"level":1,"name":"A"},"locations":{"x":1})");
  EXPECT_FALSE(none->interactives);
  EXPECT_FALSE(none->locations);
  EXPECT_TRUE(none->getPlacements(tiles({{1, 1}}), hero).empty());
  auto unknown = cast<SpecialPlaceInteractive>(
      one(R"({"value":"PLACE_INTERACTIVE","linked_spell":"nope","interactives":[{"name":"A"}]})"));
  EXPECT_TRUE(unknown->getPlacements(tiles({{1, 1}}), hero).empty());
  EXPECT_EQ(traced.size(), 1u);
  auto read = place(R"(,"anchor":"mcguffin","locations":[{"x":1,"y":"-2"},{}])");
  EXPECT_EQ(read->anchor, "mcguffin");
  ASSERT_TRUE(read->locations);
  ASSERT_EQ(read->locations->size(), 2u);
  // Coordinates may be given as text, and a missing one reads as 0.
  EXPECT_EQ(read->locations->at(0)->y, -2);
  EXPECT_EQ(read->locations->at(1)->x, 0);
}

}  // namespace
}  // namespace com::corvanta::vexil
