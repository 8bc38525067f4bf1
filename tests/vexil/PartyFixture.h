/*
 * Builds a small, fully known game setup in memory so that party, item and spell tests can check
 * exact numbers. SetUp first registers table and XML text through addText, then fills the
 * inherited hub with classes, skill trees, items and spells. Both halves are tied together by
 * plain strings: a class id, item type or spell id has to be spelled the same wherever it recurs.
 * The static helpers build single objects without touching the hub, so SetUp uses them for the
 * shared data and tests can use them for extra objects.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "vexil/UserFoldersFixture.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemDef.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/items/ItemSlot.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillTree.h"
#include "vexil/spells/Spell.h"
#include "vexil/tutorials/TutorialEntry.h"
#include "vexil/util/ArrayStringPair.h"

namespace com::corvanta::vexil::testing {

// A hub with four classes, their level-up tables, a small item catalogue, two spells and the
// defender factory:
// - "knight": slots weapon/sword, armor/helm, weapon/sword, accessory/ring; range 2; attack
//   "slash"; passives "tough" and "keen" (attack +2/+3 and +1/+4), "cap" (defense_cap +5) and
//   "lore" (no stat boost). Table: hp 20 + 5L, attack 8 + 2L, boost_attack 1, 1.5, 2.
// - "mcguffin": the protected hero's class; slot accessory/ring; attacks are the spells "zap"
//   (number 0) and "ward" (number 1). Table: psi 10L.
// - "berserker": slot weapon/sword; the placeholder class of loading.
// - "ghost": hidden, no slots.
// Items: sword 1-3 (power 1, 2, 3; attack and range; level 2 sets range to 3), helm 1-2
// (armor_abs), ring 1 (dodge), staff 1 (power 1 on range, a special setting range to 3).
class PartyFixture : public UserFoldersFixture {
 protected:
  using ItemClass = enums::ItemClass;
  template <typename T>
  using Ref = vellum::core::Ref<T>;
  using Pairs = std::vector<std::pair<std::string, std::string>>;

  // The amount is a string because its leading "=" marks a value to set; with range 2, "=3" gives
  // 3, not 5.
  static constexpr const char* SET_RANGE =
      R"({"values":[{"value":"STAT","stat":"range","amount":"=3"}]})";

  // GoogleTest runs this before each test. The base call comes first because addText and hub are
  // inherited from it, and a derived fixture that overrides SetUp must likewise call this one
  // before using the hub.
  void SetUp() override {
    UserFoldersFixture::SetUp();
    addText("assets/xml/defender.xml",
            "<defender><class_data><class_entry id=\"knight\"/><class_entry id=\"mcguffin\"/>"
            "<class_entry id=\"berserker\"/><class_entry id=\"ghost\"/></class_data></defender>");
    addText("assets/tables/exp.tsv", "level\texp_add\texp_total\n1\t10\t10");
    addText("assets/tables/recruit.tsv", "recruit_round\n100\n150\n200\n250\n300");
    // The header's column order must match the order in which the loop below appends values, since
    // each row is joined by position with tabs.
    std::string knight = "level\thp\tattack\tdefense_cap\tarmor_abs\tboost_attack\tboost_cost\n";
    std::string hero = "level\thp\tpsi\tattack\n";
    for (int l = 1; l <= 12; ++l) {
      // At level 5, the default of knight(), the row is hp 45, attack 18, defense_cap 1, armor_abs
      // 0, boost_attack 2, boost_cost 0. The boost stays at 2 from level 3 on.
      const char* boost = l == 1 ? "1" : l == 2 ? "1.5" : "2";
      knight += std::to_string(l) + "\t" + std::to_string(20 + 5 * l) + "\t" +
                std::to_string(8 + 2 * l) + "\t1\t0\t" + boost + "\t0\n";
      hero += std::to_string(l) + "\t50\t" + std::to_string(10 * l) + "\t0\n";
    }
    addText("assets/tables/knight.tsv", knight);
    addText("assets/tables/mcguffin.tsv", hero);
    // These two classes have a row for level 1 only and no attack or psi column, unlike the twelve
    // rows of the other two.
    addText("assets/tables/berserker.tsv", "level\thp\n1\t30");
    addText("assets/tables/ghost.tsv", "level\thp\n1\t1");

    auto knightTree = vellum::core::make<SkillTree>();
    // Attacks and passives are numbered separately from 0, and each skill's index equals its
    // position in its own list. Keep the two in step when inserting a skill.
    knightTree->attacks->push_back(skill("slash", 0, {{"type", "melee"}}, {}));
    knightTree->passives->push_back(skill("tough", 0, {{"type", "stat_boost"}, {"stat", "attack"}},
                                          {{{"amount", "2"}}, {{"amount", "3"}}}));
    knightTree->passives->push_back(skill("keen", 1, {{"type", "stat_boost"}, {"stat", "attack"}},
                                          {{{"amount", "1"}}, {{"amount", "4"}}}));
    knightTree->passives->push_back(
        skill("cap", 2, {{"type", "stat_boost"}, {"stat", "defense_cap"}}, {{{"amount", "5"}}}));
    // This one names attack with an amount of 9 but has another type, so a sum that picked
    // passives by stat alone would be 9 too high.
    knightTree->passives->push_back(
        skill("lore", 3, {{"type", "lore"}, {"stat", "attack"}}, {{{"amount", "9"}}}));
    auto heroTree = vellum::core::make<SkillTree>();
    // Over its three levels x rises 5, 9, 12 while cooldown falls 8, 7, 6. The last level passes
    // an empty string, so it has no x_add pair at all.
    heroTree->attacks->push_back(
        skill("zap", 0, {{"type", "spell"}, {"spell", "zap"}},
              {zapLevel("5", "8", "0.5"), zapLevel("9", "7", "0.5"), zapLevel("12", "6", "")}));
    heroTree->attacks->push_back(
        skill("ward", 1, {{"type", "spell"}, {"spell", "ward"}}, {{{"x", "1"}, {"cost", "3"}}}));
    heroTree->passives->push_back(
        skill("calm", 0, {{"type", "stat_boost"}, {"stat", "psi"}}, {{{"amount", "5"}}}));
    auto berserkerTree = vellum::core::make<SkillTree>();
    berserkerTree->attacks->push_back(skill("chop", 0, {{"type", "melee"}}, {}));

    hub->list_classes = std::make_shared<std::vector<Ref<CharacterClass>>>();
    // Positions 0 and 2 take the same class and type with another slot between them, so a sword's
    // type alone does not tell which slot it is in.
    hub->list_classes->push_back(
        makeClass("knight",
                  {slot(ItemClass::Weapon, "sword"), slot(ItemClass::Armor, "helm"),
                   slot(ItemClass::Weapon, "sword"), slot(ItemClass::Accessory, "ring")},
                  knightTree));
    auto hero_ = makeClass("mcguffin", {slot(ItemClass::Accessory, "ring")}, heroTree);
    hero_->isMcguffin = true;
    hub->list_classes->push_back(hero_);
    hub->list_classes->push_back(
        makeClass("berserker", {slot(ItemClass::Weapon, "sword")}, berserkerTree));
    // The null tree and empty slot list make this the case for code that walks the classes and
    // assumes every one has skills or slots.
    auto ghost = makeClass("ghost", {}, nullptr);
    ghost->isHidden = true;
    hub->list_classes->push_back(ghost);

    // Both are made without arguments, after the text assets and the class list are in place. Keep
    // them below those steps.
    hub->level_up_table = vellum::core::make<LevelUpTable>();
    hub->factory_defender = vellum::core::make<Factory_Defender>();

    auto index = vellum::core::make<ItemIndex>();
    index->addDef(def(ItemClass::Weapon, "sword", {"attack", "range"}));
    index->addDef(def(ItemClass::Armor, "helm", {"armor_abs"}));
    index->addDef(def(ItemClass::Accessory, "ring", {"dodge"}));
    // A weapon like the sword, but no class here has a slot of type "staff", so class and type
    // must both be compared when matching.
    index->addDef(def(ItemClass::Weapon, "staff", {"range"}));
    // Level doubles as power, so sword 3 has power 3. Only level 2 carries the special string.
    for (int l = 1; l <= 3; ++l)
      index->addItem(item(ItemClass::Weapon, "sword", l, l, l == 2 ? SET_RANGE : ""));
    for (int l = 1; l <= 2; ++l) index->addItem(item(ItemClass::Armor, "helm", l, l));
    index->addItem(item(ItemClass::Accessory, "ring", 1, 1));
    index->addItem(item(ItemClass::Weapon, "staff", 1, 1, SET_RANGE));
    hub->itemIndex = index;

    // Each spell's number equals its position in this list; "zap" and "ward" are also the values
    // that the hero's attacks name under "spell".
    hub->list_base_spells = std::make_shared<std::vector<Ref<Spell>>>();
    hub->list_base_spells->push_back(spell("zap", 0));
    hub->list_base_spells->push_back(spell("ward", 1));
    hub->list_base_spells->push_back(spell("flare", 2));
  }

  static Ref<Skill> skill(const std::string& name, int32_t index, const Pairs& info,
                          const std::vector<Pairs>& levels) {
    auto s = vellum::core::make<Skill>();
    s->name = name;
    s->index = index;
    // The level count follows from the list: slash and chop pass an empty one and get 0, tough
    // gets 2. Entry 0 of levelStats belongs to the first level.
    s->maxLevel = static_cast<int32_t>(levels.size());
    for (const auto& [a, b] : info) ArrayStringPair::push(s->skillInfo, a, b);
    for (const auto& level : levels) {
      auto pairs = ArrayStringPair::_new();
      for (const auto& [a, b] : level) ArrayStringPair::push(pairs, a, b);
      s->levelStats->push_back(pairs);
    }
    return s;
  }
  static Pairs zapLevel(const std::string& x, const std::string& cooldown, const std::string& add) {
    Pairs p{{"x", x},       {"y", "1"},       {"z", "0"}, {"cooldown", cooldown},
            {"cost", "10"}, {"x_stat", "psi"}};
    // An empty add leaves the key out instead of storing an empty value, which lets tests cover a
    // missing key.
    if (!add.empty()) p.push_back({"x_add", add});
    return p;
  }
  static Ref<ItemSlot> slot(ItemClass c, const std::string& type) {
    return vellum::core::make<ItemSlot>(c, type);
  }
  static Ref<CharacterClass> makeClass(const std::string& id, std::vector<Ref<ItemSlot>> slots,
                                       Ref<SkillTree> tree) {
    // The id serves as both leading arguments. The slot vector is moved into a new shared one, so
    // classes do not share slot lists, while the tree is held by reference and may be null.
    return vellum::core::make<CharacterClass>(
        id, id, std::make_shared<CharacterClass::Slots>(std::move(slots)), nullptr, 10, 2.0, 0.0,
        std::nullopt, std::nullopt, tree, "The " + id);
  }
  static Ref<ItemDef> def(ItemClass c, const std::string& type, std::vector<std::string> stats) {
    return vellum::core::make<ItemDef>(c, type, std::make_shared<ItemDef::Stats>(std::move(stats)));
  }
  static Ref<Item> item(ItemClass c, const std::string& type, int32_t level, double power,
                        const std::string& special = "") {
    return vellum::core::make<Item>("$" + type, "$desc", c, type, power, 10 * level, level,
                                    special);
  }
  static Ref<Spell> spell(const std::string& id, int32_t number) {
    // The first argument is "zap" for every spell; only id and number vary.
    return vellum::core::make<Spell>("zap", id, number, "1", "", 1.0, 2.0, 3.0, 0, "",
                                     vellum::core::Dynamic(), nullptr, false, nullptr);
  }
  static Ref<Character> knight(const std::string& handle, int32_t level = 5, bool hero = false) {
    // The class id is fixed, so passing hero as true gives a hero of class "knight", not
    // "mcguffin". Handle "A" yields the name "Sir A".
    return vellum::core::make<Character>("knight", handle, "Sir " + handle, 0.0, level, nullptr,
                                         hero);
  }
  // Class, type and level are the values that items in the index are also built from, so use a
  // combination added in SetUp, such as ring 1, when the entry must resolve to an item. Nothing
  // here checks that it exists.
  static Ref<InventoryEntry> entry(ItemClass c, const std::string& type, int32_t level) {
    return vellum::core::make<InventoryEntry>(c, type, level);
  }
  // Unworn rings until the inventory holds `held` items (its cap by default).
  static void fill(const Ref<Inventory>& inventory, size_t held = Inventory::MAX_SAVED_ITEMS) {
    while (inventory->size() < held) inventory->addItem(entry(ItemClass::Accessory, "ring", 1));
  }
};

}  // namespace com::corvanta::vexil::testing
