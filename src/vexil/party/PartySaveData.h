#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

class Character;
class CharacterClass;
class CharacterSave;
class Inventory;
class PartyData;

// The party's part of a save: the roster as saved member records, the purse, the counters,
// the first-time flags as texts of "true"/"false" words joined by "_", the inventory and the
// new-game settings.
class PartySaveData : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(PartySaveData)
 public:
  using TextList = std::shared_ptr<std::vector<std::string>>;
  using Saves = std::vector<vellum::core::Ref<CharacterSave>>;

  // The eight-entry default of a first-time flag text.
  static const std::string ALL_TRUE;

  // An empty record, or one made from the live party: copies of its lists, a saved record of
  // every member and of the protected hero, a copy of its inventory.
  void init(const vellum::core::Ref<PartyData>& party = nullptr);

  TextList list_classes;
  vellum::core::Ref<CharacterSave> mcguffin;
  int32_t gold = 0;
  bool from_imported_file = false;
  std::string imported_file_version;
  // By class id, in the order of list_classes.
  std::map<std::string, std::shared_ptr<Saves>> map_character_saves;
  int32_t level_ups = 0;
  int32_t points_spent = 0;
  int32_t gold_spent = 0;
  bool virgin_hit_any = true;
  std::string virgin_hit_hero = ALL_TRUE;
  std::string virgin_hit_gen = ALL_TRUE;
  std::string virgin_die_hero = ALL_TRUE;
  std::string virgin_die_gen = ALL_TRUE;
  std::string virgin_boost5_hero = ALL_TRUE;
  vellum::core::Ref<Inventory> inventory;
  TextList plus_classes_hidden;
  double xpMult = 1;
  double goldMult = 1;
  double failPenalty = -0.5;
  bool heroMode = false;

  // The records of that class; null when there are none.
  virtual std::shared_ptr<Saves> getListFromString(const std::string& classId);

  // Reads the party section of a fresh record from the save's root (or the document above
  // it): `party` and `version` are required, `inventory` gives only the purse (the items are
  // the inventory's own reader's), `settings` the new-game settings. True when reading
  // failed: any error is caught, traced with the document's name, and ends the reading with
  // the fields read so far kept.
  virtual bool fromXML(const vellum::xml::XmlElement& xml, bool imported = false);
  // A new member of the class from a `character` element; null for an empty view. `info`,
  // `skills` and `colors` are required; a class that is null raises the system error.
  virtual vellum::core::Ref<Character> getCharFromXML(const vellum::core::Ref<CharacterClass>& c,
                                                      const vellum::xml::XmlElement& element);
  // The first record of the class that is its hero; null when there is none.
  virtual vellum::core::Ref<CharacterSave> getHero(const std::string& classId);
  // Appends the class with an empty list unless list_classes holds it already.
  virtual void addClass(const std::string& classId);
  // Empties and drops the lists and the map, destroys the inventory; the protected hero is
  // dropped as it is.
  void destroy() override;

  // "true_false_..." of the flags.
  static std::string flagText(const std::vector<bool>& flags);
};

}  // namespace com::corvanta::vexil
