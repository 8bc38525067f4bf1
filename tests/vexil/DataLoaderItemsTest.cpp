/*
 * Checks how the loader builds the item catalogue from the item table and when the catalogue
 * reaches the hub. A subclass of the loader records each refresh of the item rewards, which shows
 * that the catalogue is in the hub before the refresh runs and that an absent table leads to no
 * refresh. Small tables pin the reading rules for definitions, stats and items, and broken ones
 * check that the old catalogue stays in place. The last test reads the shipped table and then
 * resolves a saved inventory against it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "vellum/core/Error.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/app/DataLoader.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemDef.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/SpecialAbility.h"
#include "vexil/spells/SpecialStat.h"
#include "vexil/spells/SpecialStrong.h"
#include "vexil/spells/SpecialThorns.h"

namespace com::corvanta::vexil {
namespace {

using enums::ItemClass;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

// Notes whether the catalogue was in the hub when the item rewards were refreshed.
class ItemsLoader : public DataLoader {
 public:
  // Still zero after a failed bake, which shows that the error stopped the load before this step.
  int refreshed = 0;
  // The hub's handle as it was during the refresh, to be compared with the catalogue that is there
  // at the end.
  Ref<ItemIndex> seen;
  // The base method is not called, so the reward step itself does not run in these tests.
  void refreshItemRewards() override {
    ++refreshed;
    seen = omni->itemIndex;
  }
};

class DataLoaderItemsTest : public testing::UserFoldersFixture {
 protected:
  // Returns the loader so that a test can read its counters. A table that fails throws out of here
  // before that.
  Ref<ItemsLoader> bake(const std::string& table) {
    addText("assets/xml/items.xml", table);
    auto loader = make<ItemsLoader>(hub);
    loader->bakeItems();
    return loader;
  }
  // "no error" satisfies none of the message checks, so a bad table that loads without complaint
  // fails its test.
  std::string bakeError(const std::string& table) {
    try {
      bake(table);
    } catch (const vellum::core::Error& e) {
      return e.message();
    }
    return "no error";
  }
};

TEST_F(DataLoaderItemsTest, ClassesAreReadInTheOrderDefinitionsNameThem) {
  // The definitions lead: weapon is defined first, so its items come first although an armor
  // element opens the table. The ring has no definition and the note is no item, so neither shows
  // up in the index.
  auto loader = bake(R"(<items>
      <armor name="$Helm" type="Helm" lvl="1" bonus="3" description="$Helm_Desc" special="UNIQUE"
             cost="70" cost_type="Barter,Herb,1"/>
      <definition class="Weapon" type="sword" stat="ATTACK"><stat value="Range"/></definition>
      <definition class="armr" type="helm"/>
      <definition class="wpn" type="Bow" stat="UnKnown"/>
      <weapon name="$sword_1" type="sword" lvl="1" bonus="7"/>
      <weapon name="$sword_2" type="Sword"/>
      <accessory name="$ring" type="ring" lvl="1"/>
      <note/>
    </items>)");
  auto index = hub->itemIndex;
  ASSERT_TRUE(index);
  EXPECT_EQ(loader->refreshed, 1);
  EXPECT_EQ(loader->seen, index);
  EXPECT_EQ(index->getClasses(), (std::vector<ItemClass>{ItemClass::Weapon, ItemClass::Armor}));
  // The bow has a definition but no items, so it gets no list here. The short class names "wpn"
  // and "armr" are read as weapon and armor.
  EXPECT_EQ(index->item_lists.keys(), (std::vector<std::string>{"weapon_sword", "armor_helm"}));

  ASSERT_EQ(index->defs->size(), 3u);
  // The stat attribute comes first, in lower case; the value of the child element follows as
  // written.
  EXPECT_EQ((*index->defs)[0]->toString(), "ItemDef{name:weapon_sword,stats:attack,Range,}");
  // Without a stat attribute the list holds one empty name. "UnKnown", in whatever case, adds
  // nothing, so the bow's list is empty.
  EXPECT_EQ(*(*index->defs)[1]->stats, ItemDef::Stats{""});
  EXPECT_TRUE((*index->defs)[2]->stats->empty());
  EXPECT_EQ((*index->defs)[2]->type, "Bow");

  auto swords = index->getItemList(ItemClass::Weapon, "sword");
  ASSERT_EQ(swords->size(), 2u);
  EXPECT_EQ((*swords)[0]->_name, "$sword_1");
  EXPECT_EQ((*swords)[0]->power, 7.0);
  // An item without lvl gets level 0. Its type "Sword" is lower-cased, which puts it in the same
  // list as the first sword.
  EXPECT_EQ((*swords)[1]->level, 0);
  EXPECT_EQ((*swords)[1]->itemType, "sword");

  auto helm = index->getItem(ItemClass::Armor, "helm", 1);
  ASSERT_TRUE(helm);
  // Name, special and cost type are lower-cased; the description keeps its case. The special
  // "unique" also sets the flag of that name.
  EXPECT_EQ(helm->_name, "$helm");
  EXPECT_EQ(helm->description, "$Helm_Desc");
  EXPECT_EQ(helm->special, "unique");
  EXPECT_TRUE(helm->unique);
  EXPECT_EQ(helm->cost, 70);
  EXPECT_EQ(helm->cost_type, "barter,herb,1");
}

TEST_F(DataLoaderItemsTest, DefinitionStatLists) {
  bake(R"(<items>
      <definition class="weapon" type="a"><stat value="hp"/><stat value="psi"/></definition>
      <definition class="weapon" type="b" stat="unknown"><stat value="hp"/><stat value="psi"/></definition>
      <definition class="gizmo" type="c" stat="HP"/>
      <empty name="$cog" type="c" lvl="2"/>
    </items>)");
  auto& defs = *hub->itemIndex->defs;
  // The empty name stays in front when children follow. The attribute "unknown" drops it and
  // leaves just the children's values.
  EXPECT_EQ(*defs[0]->stats, (ItemDef::Stats{"", "hp", "psi"}));
  EXPECT_EQ(*defs[1]->stats, (ItemDef::Stats{"hp", "psi"}));
  // An unknown class is Empty, whose items stand in "empty" elements.
  EXPECT_EQ(defs[2]->itemClass, ItemClass::Empty);
  EXPECT_EQ(*defs[2]->stats, ItemDef::Stats{"hp"});
  EXPECT_TRUE(hub->itemIndex->getItem(ItemClass::Empty, "c", 2));
}

TEST_F(DataLoaderItemsTest, BadTablesNameTheFileAndElementAndLeaveTheHubAlone) {
  // A catalogue that is recognised by identity, so any replacement by a failing bake would show.
  auto before = make<ItemIndex>();
  hub->itemIndex = before;
  const std::string prefix = "assets/xml/items.xml: ";
  // rfind from position 0 can match at the front alone, so a result of 0 means that the message
  // begins with this text; whatever follows is left open. The good item before the broken one
  // shows that a half-read table is not stored.
  EXPECT_EQ(bakeError(R"(<items><definition class="weapon" type="sword"/>
      <weapon name="$ok" type="sword" lvl="1"/>
      <weapon name="$Broken" type="sword" lvl="2" special="{values:"/></items>)")
                .rfind(prefix + "element <weapon name=\"$broken\">: item \"$broken\" (weapon, sword, level 2): special not JSON", 0),
            0u);
  EXPECT_EQ(hub->itemIndex, before);

  std::string many = "<items><definition class='weapon' type='t'/>";
  // The loop runs from 0 to 65536 inclusive and so writes 65537 elements, one over the limit.
  for (size_t i = 0; i <= 65536; ++i) many += "<weapon/>";
  EXPECT_EQ(bakeError(many + "</items>"), prefix + "items holds more than 65536 weapon elements");
  EXPECT_EQ(hub->itemIndex, before);

  EXPECT_NE(bakeError("<items><definition></items>").find("items.xml"), std::string::npos);
  EXPECT_EQ(hub->itemIndex, before);
}

TEST_F(DataLoaderItemsTest, MissingTableIsAnError) {
  // Without roots the library finds no file, so the table is absent rather than broken.
  library->roots.clear();
  auto loader = make<ItemsLoader>(hub);
  try {
    loader->bakeItems();
    ADD_FAILURE() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "assets/xml/items.xml: the data table \"items\" is missing");
  }
  EXPECT_EQ(loader->refreshed, 0);
}

// The shipped table, read as the start-up reads it, then a save's inventory over it.
TEST_F(DataLoaderItemsTest, SampleItemsSpecialsAndInventory) {
  auto loader = make<ItemsLoader>(hub);
  loader->bakeItems();
  auto index = hub->itemIndex;
  ASSERT_TRUE(index);
  EXPECT_EQ(index->item_lists.keys(),
            (std::vector<std::string>{"weapon_sword", "weapon_axe", "weapon_bow", "armor_helm",
                                      "armor_leather", "accessory_ring", "accessory_charm",
                                      "nonequip_herb"}));
  // The inner loop relies on items standing in level order: level 1 at index 0, level 3 at index
  // 2.
  for (const auto& [key, items] : index->item_lists) {
    // The keeper's charm has one level; every other kind three.
    const size_t levels = key == "accessory_charm" ? 1 : 3;
    ASSERT_EQ(items->size(), levels) << key;
    for (int32_t level = 1; level <= static_cast<int32_t>(levels); ++level) {
      auto item = (*items)[level - 1];
      EXPECT_EQ(item->level, level) << key;
      EXPECT_GT(item->cost, 0) << key;
    }
  }
  // Every kind of ability appears, in item order: once each, but the rule, which the
  // level-3 axe (SECRET) and the level-3 herb (psi shield) both carry.
  std::vector<int32_t> types;
  // An item without abilities can have a null list, so it is tested before the walk.
  for (const auto& [key, items] : index->item_lists)
    for (const auto& item : *items)
      if (item->specials)
        for (const auto& ability : *item->specials) types.push_back(ability->type);
  EXPECT_EQ(types, (std::vector<int32_t>{2, 0, 1, 10, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

  auto sword = index->getItem(ItemClass::Weapon, "sword", 1);
  // The cast gives null for an ability of another class, so the ASSERT has to come before the use.
  auto stat = cast<SpecialStat>(sword->specials->front());
  ASSERT_TRUE(stat);
  EXPECT_EQ(stat->stat, "attack");
  // The sword's bonus is 2: apply turns 10 into 12, and the same 2 appears as attack in the item's
  // stats.
  EXPECT_EQ(stat->apply(10), 12);
  EXPECT_EQ(index->getItemStats(sword)->attack, 2);
  EXPECT_EQ(index->getItemStats(sword)->range, 2);
  EXPECT_EQ(index->getPrimaryStat(ItemClass::Armor, "helm"), "armor_abs");
  auto thorns = cast<SpecialThorns>(index->getItem(ItemClass::Weapon, "sword", 3)->specials->front());
  ASSERT_TRUE(thorns);
  // 40 goes in and 20 comes out as final_damage.
  EXPECT_EQ(CreatureAttack::thorns(*thorns->getThorns(), 40)->final_damage, 20);
  EXPECT_EQ(thorns->flavor->amount, 1);
  EXPECT_TRUE(index->getItem(ItemClass::Armor, "helm", 3)->unique);
  auto ring2 = index->getItem(ItemClass::Accessory, "ring", 2);
  EXPECT_TRUE(ring2->unique);
  EXPECT_EQ(ring2->specials->front()->difficulty, "hard");
  // ItemClass::Any finds the ring without its class being named.
  EXPECT_EQ(index->getItem(ItemClass::Any, "ring", 3)->cost_type, "nonequip,herb,1");
  EXPECT_EQ(index->getItem(ItemClass::NonEquip, "herb", 3)->specials->front()->psiTax, 0.25);

  // The path starts from EV_SOURCE_DIR, so it does not hang on the directory the test is run from.
  std::ifstream file(std::string(EV_SOURCE_DIR) + "/tests/data/save_inventory.xml");
  std::stringstream text;
  text << file.rdbuf();
  auto inventory = make<Inventory>();
  // fromXML takes the save element, which is first picked out of the parsed text.
  inventory->fromXML(vellum::xml::XmlElement::parse(text.str(), "save").element("save"));
  EXPECT_EQ(inventory->countItem(ItemClass::Weapon, "sword", -1), 3);
  EXPECT_EQ(inventory->countItem(ItemClass::Armor, "helm", 3, true), 1);
  EXPECT_EQ(inventory->countItem(ItemClass::NonEquip, "herb", 1, false, true), 2);
  // The entry resolves to the very item object in the catalogue, the sword of level 2, not to a
  // copy.
  EXPECT_EQ(index->getItemFromInventoryEntry(inventory->getItemOwnedBy("knight_ada", ItemClass::Weapon, "sword")),
            index->getItem(ItemClass::Weapon, "sword", 2));
  // A unique item the save holds is not bought twice.
  EXPECT_EQ(inventory->addItem(make<InventoryEntry>(ItemClass::Armor, "helm", 3)), nullptr);
  EXPECT_TRUE(inventory->addItem(make<InventoryEntry>(ItemClass::Weapon, "sword", 1)));
}

}  // namespace
}  // namespace com::corvanta::vexil
