#pragma once

#include <cstdint>
#include <map>
#include <vector>
#include <string>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/battle/BattleLayoutEntry.h"

namespace com::corvanta::vexil {

class DefenderSprite;

// The starting formation of the last battle fought at a site and difficulty: one entry per
// placed hero, keyed "<class id>_<handle>", its square relative to the field's origin. It lives
// in the hub, outlives the battle and travels in the save as the `battle_layout` element.
class BattleLayout : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(BattleLayout)
 public:
  void init() {}

  std::string levelID;
  std::string difficulty;
  std::map<std::string, vellum::core::Ref<BattleLayoutEntry>> map;
  // While set, add and remove do nothing (a formation being restored is not recorded again).
  bool locked = false;
  int32_t originX = 0;
  int32_t originY = 0;

  static std::string entryId(const std::string& charClass, const std::string& handle) {
    return charClass + "_" + handle;
  }

  // Another site or difficulty clears the layout first; then both are stored.
  virtual void start(const std::string& levelID, const std::string& difficulty);
  // Unlocked, no site, difficulty "unknown", no entry.
  virtual void clear();
  virtual bool isEmpty() const { return map.empty(); }
  // Records or updates the defender's entry; protected heroes, allies, a defender without a
  // hero and a locked layout change nothing.
  virtual void add(const vellum::core::Ref<DefenderSprite>& defender);
  virtual void remove(const vellum::core::Ref<DefenderSprite>& defender);
  // Reads the `battle_layout` child of a save's root element into this layout, keeping the
  // entries it has. Reading never fails: the answer is always false. Switched-off attack
  // indexes at or beyond the level-up table's MAX_BOOST are ignored.
  virtual bool fromXML(const vellum::xml::XmlElement& root);
  // A new `battle_layout` element of this layout; the switched-off attacks go in
  // `attacks_disabled` as their indexes joined by ",".
  virtual vellum::xml::XmlElement toXML() const;
  void destroy() override;

  // The ids of the entries in the order they were first recorded (or read).
  std::vector<std::string> order;
  // The entries in recorded order; entries put into `map` directly come last, by id.
  virtual std::vector<vellum::core::Ref<BattleLayoutEntry>> orderedEntries() const;
};

}  // namespace com::corvanta::vexil
