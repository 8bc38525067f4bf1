/*
 * Checks the many accepted spellings of item classes, their single printed form and the list of
 * selectable classes. Two similar values must stay distinct: Unknown is a class that is named
 * explicitly, while Empty is what unrecognised input turns into.
 */
#include <gtest/gtest.h>

#include <string>

#include "vexil/enums/ItemClasses.h"

namespace com::corvanta::vexil::enums {
namespace {

std::string show(std::optional<std::string_view> t) {
  return t ? "\"" + std::string(*t) + "\"" : "(absent)";
}

TEST(ItemClasses, SpellingsDefaultAndTexts) {
  // Only the word "unknown" in any letter case gives Unknown. The misspelt "unkonwn", a class that
  // doesn't exist such as "shield" and a text with a leading blank all give Empty.
  const std::pair<std::optional<std::string_view>, ItemClass> cases[] = {
      {"WEAPON", ItemClass::Weapon},
      {"Weap", ItemClass::Weapon},
      {"wpn", ItemClass::Weapon},
      {"ARMOR", ItemClass::Armor},
      {"armour", ItemClass::Armor},
      {"armr", ItemClass::Armor},
      {"Acc", ItemClass::Accessory},
      {"access", ItemClass::Accessory},
      {"NonEquip", ItemClass::NonEquip},
      {"Unequip", ItemClass::NonEquip},
      {"noequip", ItemClass::NonEquip},
      {"All", ItemClass::Any},
      {"*", ItemClass::Any},
      {"any", ItemClass::Any},
      {"unknown", ItemClass::Unknown},
      {"UNKNOWN", ItemClass::Unknown},
      {"unkonwn", ItemClass::Empty},
      {"empty", ItemClass::Empty},
      {"", ItemClass::Empty},
      {std::nullopt, ItemClass::Empty},
      {"shield", ItemClass::Empty},
      {" weapon", ItemClass::Empty},
  };
  for (const auto& [text, itemClass] : cases)
    EXPECT_EQ(ItemClasses::fromString(text), itemClass) << show(text);

  // Unknown is included here although getList leaves it out, because it still has to print and
  // read back.
  const std::pair<ItemClass, std::string_view> texts[] = {
      {ItemClass::Weapon, "weapon"},       {ItemClass::Armor, "armor"},
      {ItemClass::Accessory, "accessory"}, {ItemClass::NonEquip, "nonequip"},
      {ItemClass::Empty, "empty"},         {ItemClass::Any, "any"},
      {ItemClass::Unknown, "unknown"}};
  for (const auto& [itemClass, text] : texts) {
    EXPECT_EQ(ItemClasses::toString(itemClass), text);
    EXPECT_EQ(ItemClasses::fromString(ItemClasses::toString(itemClass)), itemClass) << text;
  }
  // Several spellings collapse into one on output, so reading and printing a text normalises it.
  EXPECT_EQ(ItemClasses::toString(ItemClasses::fromString("armour")), "armor");
}

TEST(ItemClasses, GetListLeavesOutUnknownAndIsNewEachTime) {
  // The order is part of the check, since vectors compare element by element.
  const std::vector<ItemClass> expected{ItemClass::Weapon,   ItemClass::Armor, ItemClass::Accessory,
                                        ItemClass::NonEquip, ItemClass::Empty, ItemClass::Any};
  auto first = ItemClasses::getList();
  EXPECT_EQ(first, expected);
  // Emptying the first list proves that the second call builds or copies its own.
  first.clear();
  EXPECT_EQ(ItemClasses::getList(), expected);
}

}  // namespace
}  // namespace com::corvanta::vexil::enums
