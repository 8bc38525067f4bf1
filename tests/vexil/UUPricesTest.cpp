/*
 * Checks what the party can afford, which goods a barter text names, what an item sells for, and
 * which flavours conflict. The fixture swaps the global OmniData::OMNI for a small one, since
 * Prices is given no party or catalogue and has to reach them through that global. Each test then
 * calls the static functions directly and compares the answers, and TearDown puts the old global
 * back.
 */
#include <gtest/gtest.h>

#include "vexil/app/Main.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/FlavorConflicts.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemDef.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Prices.h"
#include "vexil/spells/CreatureStats.h"

namespace com::corvanta::vexil {
namespace {

using enums::ItemClass;
using vellum::core::make;
using vellum::core::Ref;

// Cost and cost type are the parts that vary; the rest is filler for the constructor.
Ref<Item> item(int32_t cost, const std::string& costType = "") {
  return make<Item>("$ring", "", ItemClass::Accessory, "ring", 1.0, cost, 1, "", costType);
}

// A catalogue with herbs of levels 0 and 1, and a party holding two level-1 herbs.
class UUPricesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept so that TearDown can restore it; otherwise later tests in the same process would see
    // this catalogue and party.
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    auto index = make<ItemIndex>();
    index->addDef(make<ItemDef>(ItemClass::NonEquip, "herb", std::make_shared<ItemDef::Stats>()));
    // Two levels let the barter test tell a fallback to level 0 from a real match on level 1.
    for (int32_t level : {0, 1})
      index->addItem(make<Item>("$herb", "", ItemClass::NonEquip, "herb", 0.0, 5, level, "", ""));
    OmniData::OMNI->itemIndex = index;
    party = make<PartyData>();
    party->gold = 100;
    party->_inventory = make<Inventory>();
    // Two separate entries, so affording two herbs means counting across entries.
    for (int i = 0; i < 2; ++i)
      party->_inventory->addItem(make<InventoryEntry>(ItemClass::NonEquip, "herb", 1));
    OmniData::OMNI->party_data = party;
  }
  void TearDown() override { OmniData::OMNI = saved; }

  Ref<OmniData> saved;
  Ref<PartyData> party;
};

TEST_F(UUPricesTest, GoldAndBarterPrices) {
  EXPECT_TRUE(Prices::canAfford(item(100)));
  EXPECT_FALSE(Prices::canAfford(item(101)));
  // For barter the cost is a count of goods: two herbs are held, so 2 passes and 3 fails, although
  // 100 gold would cover either.
  EXPECT_TRUE(Prices::canAfford(item(2, "barter,herb,1")));
  EXPECT_FALSE(Prices::canAfford(item(3, "barter,herb,1")));
  EXPECT_FALSE(Prices::canAfford(item(1, "herb")));           // one field: no goods
  EXPECT_FALSE(Prices::canAfford(item(0, "barter,moss,1")));  // no such goods, whatever the gold
  // The first field is not checked here, so a text starting with another word still works.
  EXPECT_TRUE(Prices::canAffordBarter("anything,herb,1", 2));
}

TEST_F(UUPricesTest, BarterTextsNameTheGoods) {
  auto level0 = OmniData::OMNI->itemIndex->getItem(ItemClass::NonEquip, "herb", 0);
  auto level1 = OmniData::OMNI->itemIndex->getItem(ItemClass::NonEquip, "herb", 1);
  struct Case {
    const char* text;
    Ref<Item> goods;
  };
  // The second field is the type and the third the level. A missing or non-numeric level reads as
  // 0, while a space before the type is not trimmed and finds nothing.
  const Case cases[] = {{"a", nullptr},       {"a,herb", level0},     {"a,herb,1", level1},
                        {"a,herb,x", level0}, {"a, herb,1", nullptr}, {"a,moss,1", nullptr},
                        {"", nullptr}};
  for (const Case& c : cases) EXPECT_EQ(Prices::getBarterItem(c.text), c.goods) << c.text;
}

TEST_F(UUPricesTest, SalePricesRoundHalvesUp) {
  // The price is half the cost: 5 gives 2.5 and so 3. For -3 the half is -1.5, which goes up to
  // -1, not away from zero to -2.
  for (auto [cost, price] : {std::pair{5, 3}, std::pair{4, 2}, std::pair{2, 1}, std::pair{1, 1},
                             std::pair{0, 0}, std::pair{-3, -1}})
    EXPECT_EQ(Prices::getSalePrice(item(cost)), price) << cost;
}

// Carries the statuses it is given.
class StatusEnemy : public EnemySprite {
 public:
  std::vector<std::string> statuses;
  std::vector<std::string> getStatuses() override { return statuses; }
};

TEST_F(UUPricesTest, FlavourConflicts) {
  struct Case {
    const char* a;
    const char* b;
    bool conflict;
  };
  // Burn conflicts with chill and with freeze in either order; the match is case-sensitive, so
  // "Burn" conflicts with nothing here.
  const Case cases[] = {{"burn", "chill", true},   {"chill", "burn", true},
                        {"freeze", "burn", true},  {"burn", "freeze", true},
                        {"burn", "burn", false},   {"chill", "freeze", false},
                        {"poison", "burn", false}, {"Burn", "chill", false}};
  for (const Case& c : cases)
    EXPECT_EQ(FlavorConflicts::isFlavorConflict(c.a, c.b), c.conflict) << c.a << c.b;

  auto e = make<StatusEnemy>();
  EXPECT_FALSE(FlavorConflicts::checkFlavorConflict(e.get(), "burn"));
  e->statuses = {"poison", "burn"};
  EXPECT_TRUE(FlavorConflicts::checkFlavorConflict(e.get(), "chill"));
  EXPECT_TRUE(FlavorConflicts::checkFlavorConflict(e.get(), "freeze"));
  EXPECT_FALSE(FlavorConflicts::checkFlavorConflict(e.get(), "burn"));
  // Chill alone would conflict with burn, so the immunity set next is what turns the answer to
  // false.
  e->statuses = {"chill"};
  e->cStats = make<CreatureStats>();
  e->cStats->immune = std::make_shared<CreatureStats::Names>(CreatureStats::Names{"burn"});
  EXPECT_FALSE(
      FlavorConflicts::checkFlavorConflict(e.get(), "burn"));  // immune: it would not take hold
  EXPECT_TRUE(e->checkImmune("burn"));
  // An immunity to "stun" also covers "single_stun". The list is extended in place, so checkImmune
  // has to read it afresh.
  e->cStats->immune->push_back("stun");
  EXPECT_TRUE(e->checkImmune("single_stun"));
  EXPECT_FALSE(e->checkImmune("chill"));
}

}  // namespace
}  // namespace com::corvanta::vexil
