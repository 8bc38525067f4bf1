/*
 * Exercises Inventory against a small catalogue that it reaches through the global OmniData::OMNI.
 * The fixture installs that hub before a test and puts the old one back afterwards. Entries go in
 * through addItem, which stores a copy, fills in the special from the catalogue and applies the
 * unique rule and the size cap; lookups, counts, sorts and copies then work on lists filed under
 * "class_type" keys. A few tests push into such a list directly to reach states that addItem would
 * not produce. The XML fixture adds a trace sink, so that skipped save items can be checked.
 */
#include "vexil/items/Inventory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemDef.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/PartyData.h"

namespace com::corvanta::vexil {
namespace {

using enums::ItemClass;
using vellum::core::make;
using vellum::core::Ref;
using Entry = Inventory::Entry;

// A catalogue of a plain sword (levels 1 and 2), a unique helm and a ring with abilities.
class InventoryTest : public ::testing::Test {
 protected:
  // The hub is global state, so the previous one is kept for TearDown. The catalogue must be in
  // place before entries are added, because addItem reads the specials from it.
  void SetUp() override {
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    auto index = make<ItemIndex>();
    for (auto [itemClass, type] : {std::pair{ItemClass::Weapon, "sword"},
                                   std::pair{ItemClass::Armor, "helm"},
                                   std::pair{ItemClass::Accessory, "ring"}})
      index->addDef(make<ItemDef>(itemClass, type, std::make_shared<ItemDef::Stats>()));
    add(index, ItemClass::Weapon, "sword", 1, "");
    add(index, ItemClass::Weapon, "sword", 2, "");
    add(index, ItemClass::Armor, "helm", 3, "unique");
    // This special is an ability description, not the word "unique". It makes the ring the item
    // that the specials filter in the counting test matches.
    add(index, ItemClass::Accessory, "ring", 1, R"({"values":[{"value":"stat"}]})");
    OmniData::OMNI->itemIndex = index;
    inventory = make<Inventory>();
  }
  void TearDown() override { OmniData::OMNI = saved; }

  static void add(const Ref<ItemIndex>& index, ItemClass itemClass, const std::string& type,
                  int32_t level, const std::string& special) {
    index->addItem(make<Item>("$" + type, "", itemClass, type, 1.0, 10, level, special,
                              std::string()));
  }
  static Entry entry(ItemClass itemClass, const std::string& type, int32_t level,
                     const std::string& owner = "", const std::string& special = "") {
    // The slot follows the owner: -1 for an unowned entry, 0 for an owned one.
    return make<InventoryEntry>(itemClass, type, level, owner, owner.empty() ? -1 : 0, special);
  }
  // Shows a list's order as strings. An unowned entry has no owner to show, so its special stands
  // in and two unowned entries can be told apart.
  std::vector<std::string> owners(ItemClass itemClass, const std::string& type) {
    std::vector<std::string> out;
    for (const auto& e : *inventory->getAllItems(itemClass, type))
      out.push_back(e->owner.empty() ? e->special : e->owner);
    return out;
  }

  Ref<OmniData> saved;
  Ref<Inventory> inventory;
};

TEST_F(InventoryTest, UniqueItemsAreOwnedOnce) {
  auto given = entry(ItemClass::Armor, "helm", 3);
  auto stored = inventory->addItem(given);
  ASSERT_TRUE(stored);
  // The caller's entry is not the one stored; later calls that need the stored entry must use the
  // returned one.
  EXPECT_NE(stored, given);
  EXPECT_EQ(stored->special, "unique");
  auto again = entry(ItemClass::Armor, "helm", 3);
  // The special is looked up and written into the argument before the unique test, and the list
  // already holds a helm, so the result is null. The fill-in stays on the argument although it was
  // refused.
  EXPECT_EQ(inventory->addItem(again), nullptr);
  EXPECT_EQ(again->special, "unique");  // filled in all the same
  EXPECT_EQ(inventory->getAllItems(ItemClass::Armor, "helm")->size(), 1u);
  // A special already filled in skips the test.
  EXPECT_TRUE(inventory->addItem(again));
  EXPECT_EQ(inventory->getAllItems(ItemClass::Armor, "helm")->size(), 2u);
}

// The party holds no more than a save may hold: the item past the cap is refused with one
// trace line, whoever adds it, and a taken-out item makes room again.
TEST_F(InventoryTest, AFullInventoryRefusesTheNextItemWithOneTraceLine) {
  std::vector<std::string> lines;
  vellum::core::Trace::set([&](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
    lines.push_back(v.asString());
  });
  Entry last;
  // Swords are not unique, so repeats are accepted and the loop can reach the cap. Levels
  // alternate 2, 1, 2, 1, and the last index, 4095, adds a level 1.
  for (size_t i = 0; i < Inventory::MAX_SAVED_ITEMS; ++i)
    last = inventory->addItem(entry(ItemClass::Weapon, "sword", i % 2 ? 1 : 2));
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(inventory->size(), Inventory::MAX_SAVED_ITEMS);
  // The refusal leaves no trace in the lists: the size is unchanged and no ring is counted. Level
  // -1 in the count means any level.
  EXPECT_EQ(inventory->addItem(entry(ItemClass::Accessory, "ring", 1)), nullptr);
  EXPECT_EQ(inventory->size(), Inventory::MAX_SAVED_ITEMS);
  EXPECT_EQ(inventory->countItem(ItemClass::Accessory, "ring", -1), 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "the inventory holds 4096 items, the most it keeps: accessory_ring level 1 is "
                      "not added");
  EXPECT_EQ(inventory->copy()->size(), Inventory::MAX_SAVED_ITEMS) << "a copy holds them all";
  // The entry returned by the last successful add is the stored one, so it can be removed by
  // identity. That leaves 4095, and one ring fits again.
  ASSERT_TRUE(inventory->removeItem(last));
  EXPECT_NE(inventory->addItem(entry(ItemClass::Accessory, "ring", 1)), nullptr);
  // The sink refers to the local vector, so it is cleared before the vector goes away.
  vellum::core::Trace::set({});
}

// Room is what is held after what leaves (a sale, a barter price), against what comes.
TEST_F(InventoryTest, RoomCountsWhatLeavesBeforeWhatComes) {
  constexpr size_t cap = Inventory::MAX_SAVED_ITEMS;
  struct Case {
    size_t held, adding, leaving;
    bool room;
  };
  // The rule is held less leaving, but not below 0, plus adding, at most cap. With cap - 1 held, 2
  // in and 1 out gives exactly cap, so there is room. With cap held and cap + 5 out, nothing
  // remains and 1 fits; a plain size_t subtraction would wrap round there. With cap out and cap +
  // 1 in, the result is one too many.
  const Case cases[] = {
      {0, 1, 0, true},          {0, cap, 0, true},        {0, cap + 1, 0, false},
      {cap - 1, 1, 0, true},    {cap - 1, 2, 0, false},   {cap - 1, 2, 1, true},
      {cap, 1, 0, false},       {cap, 0, 0, true},        {cap, 1, 1, true},
      {cap, 3, 2, false},       {cap, 1, cap + 5, true},  {cap, cap + 1, cap, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.held) + " held, " + std::to_string(c.adding) + " in, " +
                 std::to_string(c.leaving) + " out");
    // The inventory carries over from one case to the next, so it is shrunk or grown to the wanted
    // size. Rings are used because they are not unique, which lets one list hold any number up to
    // the cap.
    while (inventory->size() > c.held) {
      auto list = inventory->getList(ItemClass::Accessory, "ring");
      inventory->removeItem(list->back());
    }
    while (inventory->size() < c.held) inventory->addItem(entry(ItemClass::Accessory, "ring", 1));
    ASSERT_EQ(inventory->size(), c.held);
    EXPECT_EQ(inventory->hasRoom(c.adding, c.leaving), c.room);
  }
}

TEST_F(InventoryTest, EntriesAreStoredAsCopiesAndRemovedByIdentity) {
  auto given = entry(ItemClass::Weapon, "sword", 1);
  auto first = inventory->addItem(given);
  // Adding one entry twice stores two separate copies, so the argument itself is in no list.
  auto second = inventory->addItem(given);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_FALSE(inventory->removeItem(given));
  // A copy with equal fields is still a different object and matches nothing.
  EXPECT_FALSE(inventory->removeItem(first->copy()));
  EXPECT_TRUE(inventory->removeItem(second));
  EXPECT_EQ(*inventory->getAllItems(ItemClass::Weapon, "sword"), Inventory::Entries{first});
  // The second entry has already left the list, so removing it again reports false.
  EXPECT_FALSE(inventory->removeItem(second));
}

TEST_F(InventoryTest, LookupsBySpecialAndOwner) {
  auto plain = inventory->addItem(entry(ItemClass::Weapon, "sword", 2, "knight_ada"));
  // The special given here is kept instead of the catalogue's, which makes two swords of one level
  // distinguishable.
  auto marked = inventory->addItem(entry(ItemClass::Weapon, "sword", 2, "", "shiny"));
  EXPECT_EQ(inventory->getItem(ItemClass::Weapon, "sword", 2), plain);
  EXPECT_EQ(inventory->getItem(ItemClass::Weapon, "sword", 2, "shiny"), marked);
  // Specials are compared with case, as owners are at the end of this test.
  EXPECT_EQ(inventory->getItem(ItemClass::Weapon, "sword", 2, "Shiny"), nullptr);
  EXPECT_EQ(inventory->getItem(ItemClass::Weapon, "sword", 1), nullptr);
  EXPECT_EQ(*inventory->getItems(ItemClass::Weapon, "sword", 2), (Inventory::Entries{plain, marked}));
  EXPECT_EQ(*inventory->getItemsOwnedBy("knight_ada", ItemClass::Weapon, "sword"),
            Inventory::Entries{plain});
  EXPECT_EQ(inventory->getItemOwnedBy("knight_ada", ItemClass::Weapon, "sword"), plain);
  // The slot is passed as a double. The entry sits in slot 0, so 0.0 matches and 1.0 does not; NaN
  // equals no number and finds nothing. Leaving the slot out accepts the entry whatever its slot.
  EXPECT_EQ(inventory->getItemOwnedBy("knight_ada", ItemClass::Weapon, "sword", 0.0), plain);
  EXPECT_EQ(inventory->getItemOwnedBy("knight_ada", ItemClass::Weapon, "sword", 1.0), nullptr);
  EXPECT_EQ(inventory->getItemOwnedBy("knight_ada", ItemClass::Weapon, "sword", std::nan("")),
            nullptr);
  EXPECT_EQ(inventory->getItemOwnedBy("Knight_ada", ItemClass::Weapon, "sword"), nullptr);
}

TEST_F(InventoryTest, Counting) {
  EXPECT_EQ(inventory->countItem(), 0);
  // The answer for helms is true even before one is held.
  EXPECT_TRUE(inventory->areAllUnique(ItemClass::Armor, "helm"));
  inventory->addItem(entry(ItemClass::Weapon, "sword", 1));
  inventory->addItem(entry(ItemClass::Weapon, "sword", 2));
  // The catalogue has no axe. The entry is still accepted and counted, but it has no definition
  // for the unique filter to consult.
  inventory->addItem(entry(ItemClass::Weapon, "axe", 1));
  inventory->addItem(entry(ItemClass::Armor, "helm", 3));
  inventory->addItem(entry(ItemClass::Accessory, "ring", 1));
  struct Case {
    ItemClass itemClass;
    const char* type;
    double level;
    std::optional<bool> unique, specials;
    int32_t count;
  };
  // Level -1, type "*" and ItemClass::Any are wildcards, and an unset optional means no filter.
  // Weapon "*" at level 1 finds a sword and the axe, so 2; Any "*" at level 1 adds the ring, so 3.
  // Weapon "*" at level -1 gives 3 although unique is true and no weapon here is unique. NaN
  // equals no level and counts 0.
  for (const Case& c : {Case{ItemClass::Weapon, "sword", 1, {}, {}, 1},
                        Case{ItemClass::Weapon, "sword", -1, {}, {}, 2},
                        Case{ItemClass::Weapon, "sword", std::nan(""), {}, {}, 0},
                        Case{ItemClass::Weapon, "*", 1, {}, {}, 2},
                        Case{ItemClass::Weapon, "*", -1, true, {}, 3},  // filters ignored
                        Case{ItemClass::Any, "*", -1, {}, {}, 5},
                        Case{ItemClass::Any, "*", 1, {}, {}, 3},
                        Case{ItemClass::Any, "ring", 1, {}, {}, 1},
                        Case{ItemClass::Armor, "helm", 3, true, {}, 1},
                        Case{ItemClass::Armor, "helm", 3, false, {}, 0},
                        Case{ItemClass::Accessory, "ring", 1, {}, true, 1},
                        Case{ItemClass::Weapon, "sword", 1, {}, true, 0},
                        Case{ItemClass::Weapon, "axe", 1, false, {}, 0}})  // no definition
    EXPECT_EQ(inventory->countItem(c.itemClass, c.type, c.level, c.unique, c.specials), c.count)
        << int(c.itemClass) << " " << c.type << " " << c.level;
  EXPECT_TRUE(inventory->areAllUnique(ItemClass::Armor, "helm"));
  EXPECT_FALSE(inventory->areAllUnique(ItemClass::Weapon, "sword"));
  EXPECT_FALSE(inventory->areAllUnique(ItemClass::Weapon, "axe"));
}

TEST_F(InventoryTest, CountingEndsWhileLookupsAddKeys) {
  // "weapon_long_sword" is counted through the list of "long", which the count itself adds.
  inventory->getList(ItemClass::Weapon, "long_sword")->push_back(entry(ItemClass::Weapon, "long_sword", 1));
  inventory->addItem(entry(ItemClass::Weapon, "sword", 1));
  // The key is cut at its underscores, so the count asks for type "long" and getList adds an empty
  // list for it. A walk over the live keys would meet new ones on the way. The result is 1, the
  // plain sword; the entry under "long_sword" is not reached.
  EXPECT_EQ(inventory->countItem(ItemClass::Weapon, "*", 1), 1);
  EXPECT_EQ(inventory->countItem(ItemClass::Any, "*", 1), 1);
  // The added key is proof that the count really went through the list of "long".
  EXPECT_TRUE(inventory->index->has("weapon_long"));
}

// The same order is expected for both directions: the entries share level 1, and unworn ones come
// first either way.
TEST_F(InventoryTest, SortPutsUnwornFirstThenWearersWithoutCase) {
  for (bool descending : {true, false}) {
    inventory = make<Inventory>();
    for (const char* owner : {"knight_b", "", "Knight_a", ""})
      inventory->addItem(entry(ItemClass::Weapon, "sword", 1, owner, owner[0] ? "" : "x"));
    // Both unworn entries were added with special "x". Index 3 is the second of them, so "x"
    // before "y" shows that they keep the order in which they were added.
    inventory->getAllItems(ItemClass::Weapon, "sword")->at(3)->special = "y";
    inventory->sortInventoryByType(ItemClass::Weapon, "sword", descending);
    EXPECT_EQ(owners(ItemClass::Weapon, "sword"),
              (std::vector<std::string>{"x", "y", "Knight_a", "knight_b"}));
  }
}

TEST_F(InventoryTest, SortKeys) {
  // Each list starts with the worn entry in front. A special of "x" at the front afterwards
  // therefore means that the list was sorted.
  auto load = [this] {
    inventory = make<Inventory>();
    for (auto [itemClass, type] : {std::pair{ItemClass::Weapon, "sword"}, std::pair{ItemClass::Armor, "helm"}}) {
      inventory->addItem(entry(itemClass, type, 1, "knight_a"));
      inventory->addItem(entry(itemClass, type, 1, "", "x"));
    }
  };
  struct Case {
    const char* key;
    bool swordSorted, helmSorted;
  };
  // An empty key sorts both lists. A key without an underscore, with a third part or with an
  // unknown class sorts nothing and raises no error. "armr" is still read as the armor class, so
  // "armr_helm" sorts the helms.
  for (const Case& c : {Case{"weapon_sword", true, false}, Case{"", true, true},
                        Case{"weaponsword", false, false}, Case{"weapon_sword_x", false, false},
                        Case{"gizmo_sword", false, false}, Case{"armr_helm", false, true}}) {
    load();
    inventory->sortInventory(c.key);
    EXPECT_EQ(owners(ItemClass::Weapon, "sword").front() == "x", c.swordSorted) << c.key;
    EXPECT_EQ(owners(ItemClass::Armor, "helm").front() == "x", c.helmSorted) << c.key;
  }
}

TEST(InventoryCompare, CompareString) {
  struct Case {
    const char* a;
    const char* b;
    int32_t result;
  };
  // Case is folded to lower: "_" (0x5F) comes before "a" (0x61), but would come after "A" (0x41).
  // "ABD" follows "abc", where raw bytes would put it first. A shorter prefix comes first. The
  // byte 0xC3 must compare as 195, above "z" at 122; as a signed char it would be negative and
  // come first.
  for (const Case& c : {Case{"ab", "abc", -1}, Case{"abc", "ab", 1}, Case{"ABD", "abc", 1},
                        Case{"_", "a", -1}, Case{"", "", 0}, Case{"Knight", "knight", 0},
                        Case{"\xc3\xa9", "z", 1}})
    EXPECT_EQ(Inventory::compareString(c.a, c.b), c.result) << c.a << " " << c.b;
  auto a = make<InventoryEntry>(ItemClass::Weapon, "s", 1, "k_a");
  auto b = make<InventoryEntry>(ItemClass::Weapon, "s", 9, "");
  // Levels 1 and 9 compare as equal here, so the owner decides in the next two calls. The worn
  // entry comes after the unworn one in both the ascending and the descending comparison.
  EXPECT_EQ(Inventory::compareLevel(a, b), 0);
  EXPECT_EQ(Inventory::compareLevelOwner_asc(a, b), 1);
  EXPECT_EQ(Inventory::compareLevelOwner_desc(b, a), -1);
}

// Records what the party is asked to equip.
class RecordingParty : public PartyData {
 public:
  std::vector<std::string> equipped;
  // toString gives class, type, level, owner and slot, but not the special, so the recorded
  // strings do not show whether it was filled in.
  void equipItemEntry(const Ref<InventoryEntry>& e) override { equipped.push_back(e->toString()); }
};

TEST_F(InventoryTest, FirstEquipCopyAndDestroy) {
  inventory->addItem(entry(ItemClass::Weapon, "sword", 1, "knight_a"));
  inventory->addItem(entry(ItemClass::Armor, "helm", 3));
  inventory->addItem(entry(ItemClass::Weapon, "sword", 2));
  // An unfilled unique repeat, put in directly.
  auto repeat = entry(ItemClass::Armor, "helm", 3);
  // Going straight to the list skips the unique test and leaves the special empty, which addItem
  // would not allow for a second helm.
  inventory->getList(ItemClass::Armor, "helm")->push_back(repeat);

  auto party = make<RecordingParty>();
  // The walk goes key by key in the order the keys were created, then through each list. The level
  // 2 sword was added after the helm but is reported before it. Unowned entries are passed on as
  // well.
  inventory->firstEquip([&](const Ref<InventoryEntry>& e) { party->equipItemEntry(e); });
  EXPECT_EQ(party->equipped,
            (std::vector<std::string>{"InventoryEntry{weapon,sword,1,knight_a,0}",
                                      "InventoryEntry{weapon,sword,2,,-1}",
                                      "InventoryEntry{armor,helm,3,,-1}",
                                      "InventoryEntry{armor,helm,3,,-1}"}));

  auto copy = inventory->copy();
  EXPECT_EQ(copy->getAllItems(ItemClass::Weapon, "sword")->size(), 2u);
  EXPECT_NE(copy->getItem(ItemClass::Weapon, "sword", 1), inventory->getItem(ItemClass::Weapon, "sword", 1));
  // The copy applies the unique rule again: the source holds two helms, the repeat gets its
  // special filled in and is refused, and one helm arrives.
  EXPECT_EQ(copy->getAllItems(ItemClass::Armor, "helm")->size(), 1u);
  EXPECT_EQ(repeat->special, "unique");  // filled in the source too
  EXPECT_EQ(copy->index->keys(), inventory->index->keys());

  inventory->destroy();
  EXPECT_EQ(inventory->index, nullptr);
  // A second destroy finds the index already null and must do nothing.
  inventory->destroy();
}

// Collects the trace lines written while a save section is read, so that a test can tell which
// items were skipped.
class InventoryXmlTest : public InventoryTest {
 protected:
  std::vector<std::string> traced;
  void SetUp() override {
    InventoryTest::SetUp();
    vellum::core::Trace::set([this](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
      traced.push_back(v.as<std::string>());
    });
  }
  void TearDown() override {
    // The sink holds this fixture's pointer, so it must be gone before the fixture is.
    vellum::core::Trace::set(nullptr);
    InventoryTest::TearDown();
  }
};

TEST_F(InventoryXmlTest, ReadsTheSaveSection) {
  std::ifstream file(std::string(EV_SOURCE_DIR) + "/tests/data/save_inventory.xml");
  std::stringstream text;
  text << file.rdbuf();
  auto save = vellum::xml::XmlElement::parse(text.str(), "save_inventory.xml");
  // Skipped items are not an error: the result is 0 even though two of them are reported below.
  EXPECT_EQ(inventory->fromXML(save.element("save")), 0);
  // "Weapon" and "wpn" are filed with "weapon", their type lower-cased.
  EXPECT_EQ(inventory->index->keys(),
            (std::vector<std::string>{"weapon_sword", "armor_helm", "nonequip_herb"}));
  auto worn = inventory->getItemOwnedBy("knight_ada", ItemClass::Weapon, "sword", 0.0);
  ASSERT_TRUE(worn);
  EXPECT_EQ(worn->level, 2);
  ASSERT_TRUE(inventory->getItem(ItemClass::Weapon, "sword", 1));
  // An item saved without an owner gets slot -1, the same as an entry made in code.
  EXPECT_EQ(inventory->getItem(ItemClass::Weapon, "sword", 1)->owner_slot, -1);
  EXPECT_EQ(inventory->getItem(ItemClass::Weapon, "sword", 3)->owner, "knight_bo");
  EXPECT_EQ(inventory->getItem(ItemClass::Armor, "helm", 3)->special, "unique");
  EXPECT_EQ(inventory->getItem(ItemClass::Weapon, "sword", 1)->special, "");  // not looked up
  EXPECT_EQ(inventory->countItem(ItemClass::NonEquip, "herb", 1), 2);
  // Swords of levels 1, 2 and 3, one helm and two herbs make 6. The two skipped items are not
  // among them.
  EXPECT_EQ(inventory->countItem(ItemClass::Any, "*", -1), 6);
  ASSERT_EQ(traced.size(), 2u);
  // An unknown class is skipped with a line naming the source and the element. The ring's class is
  // known, and it is its level of -1 that keeps it out.
  EXPECT_EQ(traced[0], "save_inventory.xml: skipped inventory item <item _class=\"gizmo\" type=\"cog\" level=\"1\"/>");
  EXPECT_NE(traced[1].find("_class=\"accessory\" type=\"ring\" level=\"-1\""), std::string::npos) << traced[1];
}

TEST_F(InventoryXmlTest, MissingSectionAndEmptySection) {
  auto doc = vellum::xml::XmlElement::parse("<save/>", "slot");
  // A save without the section is an error, while an empty section, further down, loads as an
  // empty inventory.
  try {
    inventory->fromXML(doc);
    ADD_FAILURE() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "Document is missing element inventory");
  }
  EXPECT_EQ(inventory->fromXML(vellum::xml::XmlElement::parse("<save><inventory/></save>", "slot")
                                   .element("save")),
            0);
  EXPECT_TRUE(inventory->index->empty());
  std::string many = "<s><inventory>";
  // The <= makes one item more than the cap, 4097. Unlike addItem, which refuses the extra item
  // and goes on, the load fails as a whole.
  for (size_t i = 0; i <= Inventory::MAX_SAVED_ITEMS; ++i) many += "<item _class='weapon' type='sword'/>";
  many += "</inventory></s>";
  EXPECT_THROW(inventory->fromXML(vellum::xml::XmlElement::parse(many, "slot").element("s")),
               vellum::core::Error);
  // A load that throws leaves nothing half read in the index.
  EXPECT_TRUE(inventory->index->empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
