/*
 * Runs items through their life: building one from its special text, showing its name and
 * description, copying it and destroying it. Items reach the locale service and the party through
 * the global hub OmniData::OMNI, so the fixture swaps in a hub of its own before each test and
 * puts the old one back afterwards. Tests steer the shown text through the lexicon map and the
 * hero's name, and use make_item() for a standard sword. The abilities themselves come from the
 * item's special text, so these tests check the list and its ownership more than what the
 * abilities do.
 */
#include "vexil/items/Item.h"

#include <gtest/gtest.h>

#include <map>

#include "vellum/core/Error.h"
#include "vexil/party/Character.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/PartyData.h"
#include "vexil/spells/SpecialAugmentFlavor.h"
#include "vexil/spells/SpecialStat.h"

namespace com::corvanta::vexil {
namespace {

using enums::ItemClass;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

// A locale service answering from a map in the "items" context (keys as the service folds
// them), the key itself otherwise.
class MapLexicon : public LexiconEx {
 public:
  std::map<std::string, std::string> texts;
  std::optional<std::string> get(const std::optional<std::string>& flag,
                                 const std::optional<std::string>& context, bool safe) override {
    // Text asked for in another context is not found even if its key is in the map, so an item
    // that used the wrong context would fail the name tests.
    if (context == "items" && flag) {
      auto it = texts.find(*flag);
      if (it != texts.end()) return it->second;
    }
    return safe ? flag : std::nullopt;
  }
};

// A hub of its own with a locale service and a party whose protected hero is "ada".
class ItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old hub must be kept before the global is replaced, or TearDown would have nothing to
    // restore.
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    lexicon = make<MapLexicon>();
    OmniData::OMNI->LOCALE_DATA = lexicon;
    OmniData::OMNI->party_data = make<PartyData>();
    hero = make<Character>();
    hero->set_name("ada");
    OmniData::OMNI->party_data->_mcguffin = hero;
  }
  // The hub is global to the process, so leaving this one in place would leak its party and texts
  // into later tests.
  void TearDown() override { OmniData::OMNI = saved; }

  Ref<OmniData> saved;
  Ref<MapLexicon> lexicon;
  Ref<Character> hero;
};

Ref<Item> make_item(const std::string& special, ItemClass itemClass = ItemClass::Weapon,
                    int32_t level = 3) {
  // Power 2.5 and cost 40 are fixed here and reappear in the toString() check.
  return make<Item>("$sword", "$sword_desc", itemClass, "sword", 2.5, 40, level, special,
                    std::string());
}

TEST_F(ItemTest, SpecialTextMakesUniquenessAndAbilities) {
  struct Case {
    const char* special;
    bool unique;
    int abilities;  // -1: none made
  };
  // The bare word "unique" is accepted although it is not JSON, and makes no ability list. An
  // envelope with a "values" array always makes one here, even if its only entry is dropped, so
  // hasSpecials() has to look at the size and not just at the pointer.
  for (const Case& c : {Case{"", false, -1}, Case{"unique", true, -1},
                        Case{R"({"unique":true,"values":[{"value":"stat","stat":"hp"}]})", true, 1},
                        Case{R"({"unique":false,"values":[]})", false, 0},
                        Case{R"({"values":[{"value":"nothing"}]})", false, 0}}) {
    auto item = make_item(c.special);
    EXPECT_EQ(item->unique, c.unique) << c.special;
    if (c.abilities < 0) {
      EXPECT_EQ(item->specials, nullptr) << c.special;
      EXPECT_FALSE(item->hasSpecials());
    } else {
      ASSERT_TRUE(item->specials) << c.special;
      EXPECT_EQ(int(item->specials->size()), c.abilities) << c.special;
      EXPECT_EQ(item->hasSpecials(), c.abilities > 0);
    }
  }
}

TEST_F(ItemTest, BadSpecialsFailNamingTheItem) {
  // Nesting 33 deep is one level more than the 32 accepted at the end of this test.
  const std::string deep = std::string(33, '[') + std::string(33, ']');
  // The pad row holds MAX_SPECIAL_BYTES letters plus ten characters of JSON around them, so it is
  // over the limit by ten.
  for (const std::string& special :
       {std::string("{values:"), std::string("unique!"), deep,
        "{\"pad\":\"" + std::string(Item::MAX_SPECIAL_BYTES, 'a') + "\"}"}) {
    try {
      make<Item>("$axe", "", ItemClass::Weapon, "axe", 1.0, 1, 2, special, std::string());
      ADD_FAILURE() << special.substr(0, 40);
    } catch (const vellum::core::Error& e) {
      // Finding the text at position 0 tests the start of the message alone: it must name the
      // item, while the reason after it may vary.
      EXPECT_EQ(e.message().rfind("item \"$axe\" (weapon, axe, level 2): special ", 0), 0u)
          << e.message();
    }
  }
  // Exactly at the limits is fine.
  const std::string nested = std::string(32, '[') + std::string(32, ']');
  EXPECT_NO_THROW(make_item(nested));
}

TEST_F(ItemTest, HandleTextAndEntry) {
  auto item = make_item("unique");
  EXPECT_EQ(item->get_handle(), "weapon_sword_3");
  // Numbers are printed in short form: 2.5 stays 2.5, but the helm's 5.0 below becomes 5.
  EXPECT_EQ(item->toString(), "Item{class:weapon,type:sword,level:3,power:2.5,cost:40,special:unique}");
  auto helm = make<Item>("$helm", "", ItemClass::Armor, "helm", 5.0, 120, 2, std::string(),
                         std::string());
  EXPECT_EQ(helm->toString(), "Item{class:armor,type:helm,level:2,power:5,cost:120,special:}");
  auto entry = item->getEntry();
  EXPECT_EQ(entry->toString(), "InventoryEntry{weapon,sword,3,,-1}");
  EXPECT_EQ(entry->special, "unique");
  // Each call makes a new entry, so changing one does not affect the item or an earlier entry.
  EXPECT_NE(item->getEntry(), entry);
}

TEST_F(ItemTest, NameAndDescriptionInTheCurrentLanguage) {
  auto item = make_item("");
  EXPECT_EQ(item->get_name(), "$sword");  // no text: the key
  lexicon->texts["$sword"] = "";
  EXPECT_EQ(item->get_name(), "$sword");
  // The text is looked up on each call and not stored, so a changed lexicon shows at once while
  // _name keeps the key.
  lexicon->texts["$sword"] = "Sword of Dawn";
  EXPECT_EQ(item->get_name(), "Sword of Dawn");
  EXPECT_EQ(item->_name, "$sword");
  EXPECT_EQ(item->set_name("$blade"), "$blade");
  EXPECT_EQ(item->get_name(), "$blade");

  lexicon->texts["$sword_desc"] = "$MCG found this.";
  // The hero is called "ada", but the placeholder is filled with a capital first letter.
  EXPECT_EQ(item->getDescription(), "Ada found this.");
  lexicon->texts["$sword_desc"] = "$MCG and $MCG";
  // A hero named like the placeholder would keep a repeated replacement running for ever.
  hero->set_name("$MCG");
  EXPECT_EQ(item->getDescription(), "$MCG and $MCG");  // one pass

  // Without a locale service the name falls back to its key instead of failing.
  OmniData::OMNI->LOCALE_DATA = nullptr;
  EXPECT_EQ(item->get_name(), "$blade");
}

TEST_F(ItemTest, CopyTakesTheShownNameAndItsOwnAbilities) {
  lexicon->texts["$sword"] = "Sword of Dawn";
  auto item = make_item(R"({"values":[{"value":"stat","stat":"hp","amount":"+1"}]})");
  auto copy = item->copy();
  EXPECT_NE(copy, item);
  // The copy stores the text found at the time of copying, not the key.
  EXPECT_EQ(copy->_name, "Sword of Dawn");
  EXPECT_EQ(copy->get_handle(), item->get_handle());
  EXPECT_EQ(copy->toString(), item->toString());
  ASSERT_TRUE(copy->hasSpecials());
  // The copy has abilities of its own, so destroying one item does not empty those of the other.
  EXPECT_NE(copy->specials->front(), item->specials->front());
}

TEST_F(ItemTest, DestroyReleasesTheAbilitiesOnce) {
  auto item = make_item(R"({"values":[{"value":"augment_flavor","flavor":"fire"}]})");
  auto augment = cast<SpecialAugmentFlavor>(item->specials->front());
  ASSERT_TRUE(augment);
  // Holding the list here lets the test see that destroy() empties the list as well as dropping
  // the item's pointer to it.
  auto list = item->specials;
  item->destroy();
  EXPECT_EQ(item->specials, nullptr);
  EXPECT_TRUE(list->empty());
  EXPECT_TRUE(augment->valueMap.empty());
  // The second call finds no list and must do nothing.
  item->destroy();
  // forceMakeSpecials makes a new list from the item's own text.
  item->forceMakeSpecials();
  ASSERT_TRUE(item->hasSpecials());
  EXPECT_NE(item->specials->front(), augment);
}

TEST_F(ItemTest, DescriptionThings) {
  struct Case {
    std::optional<std::string> key;
    const char* text;
  };
  // The value is put into a phrase chosen by the key; an unknown key and a missing one both give
  // no text.
  for (const Case& c : {Case{"psi_tax", "PSI Tax: 5"}, Case{"cost_mult", "Spell cost x5"},
                        Case{"cooldown_mult", "Spell cooldown time x5"}, Case{"other", ""},
                        Case{std::nullopt, ""}})
    EXPECT_EQ(make_item("")->getDescThing(c.key, "5"), c.text);
  // No flag line is added to a description.
  lexicon->texts["$sword_desc"] = "Sharp.";
  EXPECT_EQ(make_item(R"({"psi_tax:5":1})")->getDescription(), "Sharp.");
}

}  // namespace
}  // namespace com::corvanta::vexil
