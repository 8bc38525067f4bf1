// The town screen's record of the town on screen and the town record's lists.
#include "vexil/screens/State_Town.h"

#include <gtest/gtest.h>

#include "vexil/GemFixture.h"
#include "vexil/data/TownEntry.h"
#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

TEST(TownEntry, StartsWithEmptyTextsAndNoListsAndFilesPairsUnderTheirClassInOrder) {
  auto direct = make<TownEntry>();
  auto named = vellum::core::cast<TownEntry>(vellum::core::Reflect::createInstance(
      "com.corvanta.vexil.TownEntry", {vellum::core::Dynamic("ignored"), vellum::core::Dynamic(3)}));
  ASSERT_TRUE(named);
  for (const auto& town : {direct, named}) {
    EXPECT_FALSE(town->list_items || town->list_upgrades || town->list_classes ||
                 town->list_dont_shows || town->list_cutscenes || town->list_tuts);
    EXPECT_EQ(town->background, "");
    EXPECT_EQ(town->secretData, "");
    EXPECT_FALSE(town->raw_xml);
  }
  auto town = direct;
  EXPECT_FALSE(town->itemsOf("weapon"));
  TownEntry::addTo(town->list_items, "weapon", "sword", "1,2");
  TownEntry::addTo(town->list_items, "weapon", "axe", "3");
  auto weapons = town->itemsOf("weapon");
  ASSERT_TRUE(weapons);
  ASSERT_EQ(weapons->size(), 2u);
  EXPECT_EQ((*weapons)[0]->a, "sword");
  EXPECT_EQ((*weapons)[1]->b, "3");
  EXPECT_FALSE(town->upgradesOf("weapon"));
}

class State_TownTest : public testing::GemFixture {
 protected:
  void TearDown() override {
    State_Town::data = nullptr;
    GemFixture::TearDown();
  }
  Ref<TownEntry> town(const std::string& id) {
    auto t = make<TownEntry>();
    t->id = id;
    if (!hub->list_towns) hub->list_towns = std::make_shared<std::vector<Ref<vellum::core::Object>>>();
    hub->list_towns->push_back(t);
    return t;
  }
  Ref<State_Town> open(const std::string& id) {
    auto s = make<State_Town>(id);
    kite::KtG::switchState(s);
    pointer.step();
    pointer.step();
    return s;
  }
};

TEST_F(State_TownTest, KeepsTheRecordOfTheTownShownUntilAnotherTownIsShown) {
  town("mill");
  auto inn = town("inn");
  open("inn");
  EXPECT_EQ(State_Town::data, inn);
  // A town the hub does not know leaves the last record in place.
  open("nowhere");
  EXPECT_EQ(State_Town::data, inn);
}

}  // namespace
}  // namespace com::corvanta::vexil
