/*
 * Takes a snapshot of the running party in the form the save document writes. init() turns each
 * character into a CharacterSave, grouped by class id, copies the plain values and joins the flag
 * lists into texts; the save document later fetches the groups through getListFromString.
 */
#include "vexil/progress/PartySaveData.h"

#include "vellum/core/Reflect.h"
#include "vexil/party/Character.h"
#include "vexil/progress/CharacterSave.h"
#include "vexil/items/Inventory.h"
#include "vexil/party/PartyData.h"

namespace com::corvanta::vexil {

using vellum::core::make;

// The text flagText gives for eight set flags.
const std::string PartySaveData::ALL_TRUE = "true_true_true_true_true_true_true_true";

void PartySaveData::init(const vellum::core::Ref<PartyData>& party) {
  // Made before the null check, so a record built without a party still has an empty class list
  // and inventory.
  list_classes = std::make_shared<std::vector<std::string>>();
  inventory = make<Inventory>();
  if (!party) return;
  *list_classes = *party->_list_classes;
  // _list_classes and _list_characters run side by side: position i of one belongs to position i
  // of the other, so the second must be at least as long.
  for (size_t i = 0; i < party->_list_classes->size(); ++i) {
    auto saves = std::make_shared<Saves>();
    for (const auto& c : *(*party->_list_characters)[i]) saves->push_back(make<CharacterSave>(c));
    map_character_saves[(*party->_list_classes)[i]] = saves;
  }
  if (party->_mcguffin) mcguffin = make<CharacterSave>(party->_mcguffin);
  gold = party->gold;
  from_imported_file = party->from_imported_file;
  imported_file_version = party->imported_file_version;
  level_ups = party->level_ups;
  points_spent = party->points_spent;
  gold_spent = party->gold_spent;
  virgin_hit_any = party->virgin_hit_any;
  virgin_hit_hero = flagText(party->virgin_hit_hero);
  virgin_hit_gen = flagText(party->virgin_hit_gen);
  virgin_die_hero = flagText(party->virgin_die_hero);
  virgin_die_gen = flagText(party->virgin_die_gen);
  virgin_boost5_hero = flagText(party->virgin_boost5_hero);
  // Copied, not shared, so the snapshot does not hold the party's own inventory. A party without
  // one leaves the empty inventory made above.
  if (party->_inventory) inventory = party->_inventory->copy();
  // Null stays null here: the save document then leaves the element out, while an empty list
  // writes an empty element.
  if (party->plus_classes_hidden)
    plus_classes_hidden = std::make_shared<std::vector<std::string>>(*party->plus_classes_hidden);
  xpMult = party->xpMult;
  goldMult = party->goldMult;
  failPenalty = party->failPenalty;
  heroMode = party->heroMode;
}

std::shared_ptr<PartySaveData::Saves> PartySaveData::getListFromString(const std::string& id) {
  // find() is used because operator[] would add an empty group for each unknown id.
  auto it = map_character_saves.find(id);
  return it == map_character_saves.end() ? nullptr : it->second;
}

std::string PartySaveData::flagText(const std::vector<bool>& flags) {
  std::string out;
  // The separator goes before each flag but the first: {true, false, true} gives
  // "true_false_true", and no flags give an empty text.
  for (size_t i = 0; i < flags.size(); ++i) {
    if (i) out += "_";
    out += flags[i] ? "true" : "false";
  }
  return out;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::PartySaveData, "com.corvanta.vexil.PartySaveData",
                    vellum::core::Object) {
  using C = com::corvanta::vexil::PartySaveData;
  // The class list, the character groups, the inventory and the hidden plus classes are not
  // reachable by name.
  c.field("mcguffin", &C::mcguffin)
      .field("gold", &C::gold)
      .field("from_imported_file", &C::from_imported_file)
      .field("imported_file_version", &C::imported_file_version)
      .field("level_ups", &C::level_ups)
      .field("points_spent", &C::points_spent)
      .field("gold_spent", &C::gold_spent)
      .field("virgin_hit_any", &C::virgin_hit_any)
      .field("virgin_hit_hero", &C::virgin_hit_hero)
      .field("virgin_hit_gen", &C::virgin_hit_gen)
      .field("virgin_die_hero", &C::virgin_die_hero)
      .field("virgin_die_gen", &C::virgin_die_gen)
      .field("virgin_boost5_hero", &C::virgin_boost5_hero)
      .field("xpMult", &C::xpMult)
      .field("goldMult", &C::goldMult)
      .field("failPenalty", &C::failPenalty)
      .field("heroMode", &C::heroMode)
      .constructor();
}
