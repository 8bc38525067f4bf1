/*
 * Checks the item catalogue from its parts upwards: ItemDef names and primary stats, then
 * ItemIndex lookups, stat blocks and access through the global hub, and last the InventoryEntry
 * records that point into it. The fixture registers definitions first and items second, and keeps
 * references to the items so that lookups can be compared by identity. Definitions say which stats
 * a kind affects, while an item's power says by how much.
 */
#include "vexil/items/ItemIndex.h"

#include <gtest/gtest.h>

#include "vellum/core/Error.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemDef.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/DefenderStats.h"

namespace com::corvanta::vexil {
namespace {

using enums::ItemClass;
using vellum::core::make;
using vellum::core::Ref;

Ref<ItemDef> def(ItemClass itemClass, const std::string& type, ItemDef::Stats stats) {
  return make<ItemDef>(itemClass, type, std::make_shared<ItemDef::Stats>(std::move(stats)));
}

Ref<Item> item(ItemClass itemClass, const std::string& type, int32_t level, double power = 1,
               const std::string& special = "") {
  return make<Item>("$" + type, "$desc", itemClass, type, power, 10 * level, level, special,
                    std::string());
}

TEST(ItemDef, NameStatsAndText) {
  auto sword = def(ItemClass::Weapon, "Sword", {"attack", "range"});
  // The type is lower-cased in the name, which has the same "class_type" form as the keys of the
  // item lists.
  EXPECT_EQ(sword->get_name(), "weapon_sword");
  // A comma follows each stat, the last one included, so an empty list gives an empty string.
  EXPECT_EQ(sword->statString(), "attack,range,");
  EXPECT_EQ(sword->toString(), "ItemDef{name:weapon_sword,stats:attack,range,}");
  EXPECT_EQ(def(ItemClass::Armor, "helm", {})->statString(), "");
  // The list is kept, not copied.
  auto stats = std::make_shared<ItemDef::Stats>();
  auto kept = make<ItemDef>(ItemClass::Accessory, "ring", stats);
  stats->push_back("dodge");
  EXPECT_EQ(kept->statString(), "dodge,");
}

TEST(ItemDef, PrimaryStat) {
  struct Case {
    ItemClass itemClass;
    ItemDef::Stats stats;
    const char* primary;
  };
  // Position in the list does not decide for armor: armor_abs wins over defense_mult, and
  // defense_mult over hp, though listed second. For accessories the first stat counts: "evade" is
  // reported as "dodge", and an empty first stat gives "unknown" even with hp behind it.
  for (const Case& c : {Case{ItemClass::Weapon, {"range"}, "range"},
                        Case{ItemClass::Weapon, {"hp", "attack"}, "attack"},
                        Case{ItemClass::Weapon, {}, "unknown"},
                        Case{ItemClass::Armor, {"defense_mult", "armor_abs"}, "armor_abs"},
                        Case{ItemClass::Armor, {"hp", "defense_mult"}, "defense_mult"},
                        Case{ItemClass::Armor, {"hp"}, "hp"},
                        Case{ItemClass::Accessory, {"evade", "attack"}, "dodge"},
                        Case{ItemClass::Accessory, {"", "hp"}, "unknown"}})
    EXPECT_EQ(def(c.itemClass, "x", c.stats)->getPrimaryStat(), c.primary)
        << c.stats.size() << " " << c.primary;
  // A definition may have no stat list at all and counts as "unknown", whereas an accessory stat
  // with no mapping, such as "regen", throws.
  EXPECT_EQ(make<ItemDef>(ItemClass::Weapon, "x", nullptr)->getPrimaryStat(), "unknown");
  EXPECT_THROW(def(ItemClass::Accessory, "x", {"regen"})->getPrimaryStat(), vellum::core::Error);
}

// Two kinds with items of levels 1 and 2, and a kind of a second class.
class ItemIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    index = make<ItemIndex>();
    index->addDef(def(ItemClass::Weapon, "sword", {"attack", "ko_time"}));
    index->addDef(def(ItemClass::Armor, "helm", {"armor_abs", "hp", "min_range"}));
    // The bow gets a definition but no item, so it has a type entry and no item list. The error
    // tests rely on that difference.
    index->addDef(def(ItemClass::Weapon, "bow", {"range"}));
    // addItem keeps the object it is given, so the references stored here are the ones that
    // lookups return.
    index->addItem(sword1 = item(ItemClass::Weapon, "sword", 1, 5));
    index->addItem(sword2 = item(ItemClass::Weapon, "sword", 2, -2));
    index->addItem(helm = item(ItemClass::Armor, "helm", 2, 3, "unique"));
  }
  Ref<ItemIndex> index;
  Ref<Item> sword1, sword2, helm;
};

TEST_F(ItemIndexTest, DefinitionsTypesAndClasses) {
  // Two weapon kinds give one Weapon entry, and classes come in the order in which they were first
  // defined.
  EXPECT_EQ(index->getClasses(), (std::vector<ItemClass>{ItemClass::Weapon, ItemClass::Armor}));
  EXPECT_EQ(index->getDefUnsafe(ItemClass::Weapon, "bow")->type, "bow");
  EXPECT_EQ(index->getDefUnsafe(ItemClass::Weapon, "Bow"), nullptr);
  EXPECT_EQ(index->getDefUnsafe(ItemClass::Armor, "bow"), nullptr);
  EXPECT_EQ(index->getDefsUnsafe(), index->defs);
  EXPECT_EQ(index->getTypes(ItemClass::Accessory), nullptr);
  // Defining "sword" again, now without stats, adds no second type name. The primary stat is still
  // "attack" below, so the first definition goes on answering.
  index->addDef(def(ItemClass::Weapon, "sword", {}));
  EXPECT_EQ(*index->getTypes(ItemClass::Weapon), (std::vector<std::string>{"sword", "bow"}));
  EXPECT_EQ(index->getClasses().size(), 2u);
  EXPECT_EQ(index->getPrimaryStat(ItemClass::Weapon, "sword"), "attack");
  EXPECT_EQ(index->getPrimaryStat(ItemClass::Weapon, "axe"), "unknown");
}

TEST_F(ItemIndexTest, GetItemByKindAndLevel) {
  EXPECT_EQ(index->getItem(ItemClass::Weapon, "sword", 2), sword2);
  EXPECT_EQ(index->getItem(ItemClass::Weapon, "sword", 3), nullptr);
  EXPECT_EQ(index->getItem(ItemClass::Armor, "sword", 1), nullptr);
  // Any finds the first kind whose key holds the type.
  EXPECT_EQ(index->getItem(ItemClass::Any, "sword", 2), sword2);
  // The match is on part of the key: "armor_helm" contains "elm". With ItemClass::Any a short type
  // can therefore hit a kind whose name merely includes it.
  EXPECT_EQ(index->getItem(ItemClass::Any, "elm", 2), helm);
  EXPECT_EQ(index->getItem(ItemClass::Any, "axe", 1), nullptr);
}

TEST_F(ItemIndexTest, ItemListsAndTheirError) {
  EXPECT_EQ(*index->getItemList(ItemClass::Weapon, "sword"), (ItemIndex::Items{sword1, sword2}));
  try {
    index->getItemList(ItemClass::Weapon, "axe");
    ADD_FAILURE() << "no error";
  } catch (const vellum::core::Error& e) {
    // The message lists the kinds that have items, in the order they were added and with a
    // trailing comma. The bow is missing from it because it has only a definition.
    EXPECT_EQ(e.message(), "can't get itemList(weapon_axe), only these exist: weapon_sword,armor_helm,");
  }
  // getItems hands out copies with the same handles, while getItemList above returns the
  // catalogue's own objects.
  auto copies = index->getItems(ItemClass::Weapon, "sword");
  ASSERT_EQ(copies->size(), 2u);
  EXPECT_NE((*copies)[0], sword1);
  EXPECT_EQ((*copies)[0]->get_handle(), sword1->get_handle());
  EXPECT_TRUE(index->areAllUnique(ItemClass::Armor, "helm"));
  EXPECT_FALSE(index->areAllUnique(ItemClass::Weapon, "sword"));
  EXPECT_THROW(index->areAllUnique(ItemClass::Weapon, "bow"), vellum::core::Error);
}

TEST_F(ItemIndexTest, ItemFromAnOwnedRecord) {
  EXPECT_EQ(index->getItemFromInventoryEntry(nullptr), nullptr);
  EXPECT_EQ(index->getItemFromInventoryEntry(make<InventoryEntry>(ItemClass::Weapon, "sword", 1)),
            sword1);
  EXPECT_EQ(index->getItemFromInventoryEntry(make<InventoryEntry>(ItemClass::Weapon, "sword", 3)),
            nullptr);
  // Level 0 stands for "no item": it yields a placeholder called "Nothing" with the record's class
  // and type and power 0. An unknown level such as 3 gives null instead.
  auto nothing = index->getItemFromInventoryEntry(make<InventoryEntry>(ItemClass::Weapon, "sword", 0));
  ASSERT_TRUE(nothing);
  EXPECT_EQ(nothing->_name, "Nothing");
  EXPECT_EQ(nothing->description, "Nothing");
  EXPECT_EQ(nothing->get_handle(), "weapon_sword_0");
  EXPECT_EQ(nothing->power, 0);
  // The placeholder is not filed in the catalogue, and the next call makes a new one.
  EXPECT_EQ(index->getItemList(ItemClass::Weapon, "sword")->size(), 2u);
  EXPECT_NE(index->getItemFromInventoryEntry(make<InventoryEntry>(ItemClass::Weapon, "sword", 0)),
            nothing);
  // Even for level 0 the kind must have an item list, so an unknown type throws.
  EXPECT_THROW(index->getItemFromInventoryEntry(make<InventoryEntry>(ItemClass::Weapon, "axe", 0)),
               vellum::core::Error);
}

TEST_F(ItemIndexTest, DoesItemAffectStat) {
  struct Case {
    Ref<Item> item;
    const char* stat;
    int32_t result;
  };
  // The result is the sign of the item's power if its definition lists the stat: 5 gives 1, -2
  // gives -1, 0 gives 0. An unlisted stat, a different case, a kind without a definition and a
  // null item also give 0.
  for (const Case& c : {Case{sword1, "attack", 1}, Case{sword2, "attack", -1},
                        Case{item(ItemClass::Weapon, "sword", 4, 0), "attack", 0},
                        Case{sword1, "range", 0}, Case{sword1, "Attack", 0},
                        Case{item(ItemClass::Weapon, "axe", 1, 5), "attack", 0},
                        Case{nullptr, "attack", 0}})
    EXPECT_EQ(index->doesItemAffectStat(c.item, c.stat), c.result) << c.stat;
}

TEST_F(ItemIndexTest, ItemStats) {
  EXPECT_EQ(index->getItemStats(nullptr), nullptr);
  auto block = index->getItemStats(sword1);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->attack, 5);
  // defense_cap is 1 in a block that the sword did not touch it in, so the loop below leaves it
  // out of the zero check.
  EXPECT_EQ(block->defense_cap, 1);
  for (const auto& stat : CreatureStats::getList())
    if (stat != "attack" && stat != "defense_cap") {
      EXPECT_EQ(block->get(stat), 0) << stat;
    }

  // A defender's block takes the defender stats too, and is the block returned.
  auto defender = make<DefenderStats>(true);
  EXPECT_EQ(index->getItemStats(sword1, defender), defender);
  EXPECT_EQ(defender->attack, 5);
  EXPECT_EQ(defender->ko_time, 5);
  // The helm's power of 3 goes into each of its three stats. The block still carries the sword's
  // values, so several worn items can be gathered in one block by passing it on.
  auto worn = index->getItemStats(helm, defender);
  EXPECT_EQ(defender->armor_abs, 3);
  EXPECT_EQ(defender->hp, 3);
  EXPECT_EQ(defender->min_range, 3);
  EXPECT_EQ(worn->attack, 5);
}

TEST_F(ItemIndexTest, HubItemLooksItemsUpInTheHubsCatalogue) {
  auto saved = OmniData::OMNI;
  // A missing hub, a hub without a catalogue and an unknown level all give null rather than an
  // error. The hub is global, so the saved one is put back at the end.
  OmniData::OMNI = nullptr;
  EXPECT_EQ(ItemIndex::hubItem(ItemClass::Weapon, "sword", 1), nullptr);
  OmniData::OMNI = make<OmniData>();
  EXPECT_EQ(ItemIndex::hubItem(ItemClass::Weapon, "sword", 1), nullptr);
  OmniData::OMNI->itemIndex = index;
  EXPECT_EQ(ItemIndex::hubItem(ItemClass::Weapon, "sword", 1), sword1);
  EXPECT_EQ(ItemIndex::hubItem(ItemClass::Weapon, "sword", 9), nullptr);
  OmniData::OMNI = saved;
}

TEST(InventoryEntry, FieldsTextAndCopy) {
  auto blank = make<InventoryEntry>();
  EXPECT_EQ(blank->itemClass, ItemClass::Empty);
  EXPECT_EQ(blank->type, "");
  EXPECT_EQ(blank->level, 0);
  EXPECT_EQ(blank->special, "");
  EXPECT_EQ(blank->owner, "");
  EXPECT_EQ(blank->owner_slot, -1);
  EXPECT_FALSE(blank->isEquipped());
  // The short constructor leaves owner and slot at the blank record's values, seen here as an
  // empty field and -1.
  EXPECT_EQ(make<InventoryEntry>(ItemClass::Weapon, "sword", 3)->toString(),
            "InventoryEntry{weapon,sword,3,,-1}");

  auto worn = make<InventoryEntry>(ItemClass::Armor, "helm", 2, "knight_ada", 1, "unique");
  EXPECT_TRUE(worn->isEquipped());
  EXPECT_EQ(worn->toString(), "InventoryEntry{armor,helm,2,knight_ada,1}");
  auto copy = worn->copy();
  EXPECT_NE(copy, worn);
  EXPECT_EQ(copy->toString(), worn->toString());
  // The special is compared separately because toString leaves it out.
  EXPECT_EQ(copy->special, "unique");
  // Clearing the copy's owner must not unequip the record it was made from.
  copy->owner = "";
  EXPECT_TRUE(worn->isEquipped());
}

}  // namespace
}  // namespace com::corvanta::vexil
