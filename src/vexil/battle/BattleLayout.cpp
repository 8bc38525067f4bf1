/*
 * Keeps one battle formation as entries keyed by class id and handle, and turns it into XML and
 * back. A battle calls start with its site and difficulty, then add and remove as heroes come and
 * go while the layout is unlocked; toXML and fromXML carry the result through a save. The map
 * holds the entries and the order list their ids as first recorded, so a change to one has to be
 * matched in the other. Squares are stored relative to an origin that clear leaves alone.
 */
#include "vexil/battle/BattleLayout.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "kite/addons/ui/U.h"
#include "vellum/core/Num.h"
#include "vellum/core/Quote.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/enums/Difficulty.h"
#include "vexil/enums/TargetType.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::xml::XmlElement;

namespace {

// Empties the entry's two shared parts, so whoever still holds the entry outside the map sees no
// target and no attack list. toXML copes with both being null.
void dropEntry(BattleLayoutEntry& entry) {
  entry.target = nullptr;
  entry.attacksDisabled = nullptr;
}

}  // namespace

void BattleLayout::start(const std::string& level, const std::string& diff) {
  // The same site and difficulty keep the earlier entries, and a lock that is set stays set, since
  // clear is what lifts it.
  if (level != levelID || diff != difficulty) clear();
  levelID = level;
  difficulty = diff;
}

void BattleLayout::clear() {
  locked = false;
  levelID.clear();
  difficulty = std::string(enums::Difficulty::UNKNOWN);
  for (auto& [id, entry] : map)
    if (entry) dropEntry(*entry);
  map.clear();
  order.clear();
}

void BattleLayout::add(const vellum::core::Ref<DefenderSprite>& defender) {
  if (locked || !defender || !defender->character) return;
  if (defender->charClass && (defender->charClass->isMcguffin || defender->charClass->isAlly)) return;
  const auto& hero = defender->character;
  const std::string id = entryId(hero->get_charClass(), hero->get_handle());
  // A new id gets a null slot here; a known one is updated in place and so keeps its first
  // position in the order list.
  auto& slot = map[id];
  if (!slot) slot = vellum::core::make<BattleLayoutEntry>();
  if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
  BattleLayoutEntry& entry = *slot;
  entry.charClass = hero->get_charClass();
  entry.handle = hero->get_handle();
  entry.boost = defender->boost;
  // With originX at 2, a defender on column 5 is stored as x 3.
  entry.x = defender->squareX - originX;
  entry.y = defender->squareY - originY;
  // An entry read from a save without a target element has none until now.
  if (!entry.target) entry.target = vellum::core::make<BattleLayoutTarget>();
  entry.target->priority = enums::TargetType::toString(defender->target_priority);
  entry.target->chance = defender->target_chance;
  entry.target->effect = defender->target_effect;
  entry.target->cheap = defender->target_cheap;
  entry.target->bulldog = false;
  entry.target->boss = defender->target_boss;
  // A new vector for each call, so later changes to the sprite's switched-off attacks do not show
  // in the entry.
  entry.attacksDisabled = std::make_shared<std::vector<bool>>(defender->getDisabledAttacks());
}

void BattleLayout::remove(const vellum::core::Ref<DefenderSprite>& defender) {
  if (locked || !defender || !defender->character) return;
  auto it = map.find(entryId(defender->character->get_charClass(), defender->character->get_handle()));
  if (it == map.end()) return;
  if (it->second) dropEntry(*it->second);
  // The key is read from the map node, so this has to come before the erase that frees the node.
  std::erase(order, it->first);
  map.erase(it);
}

bool BattleLayout::fromXML(const XmlElement& root) {
  if (!root || !root.hasElement("battle_layout")) return false;
  const XmlElement layout = root.element("battle_layout");
  // Below zero the cap would turn into a huge size when the attack list is made. A cap of 0 gives
  // empty lists, and all stored indexes are passed over.
  const int32_t boostCap = std::max(0, LevelUpTable::hubMaxBoost());
  // Read apart, then stored, so the layout never holds half of a save.
  std::map<std::string, vellum::core::Ref<BattleLayoutEntry>> read;
  std::vector<std::string> readOrder;
  for (const XmlElement& e : layout.elements("entry")) {
    auto entry = vellum::core::make<BattleLayoutEntry>();
    entry->charClass = U::xml_str(e, "char_class");
    entry->handle = U::xml_str(e, "handle");
    entry->x = U::xml_i(e, "x");
    entry->y = U::xml_i(e, "y");
    entry->boost = U::xml_i(e, "boost");
    // The entry's init made a target; dropping it lets a missing element be told apart from one
    // with default settings.
    entry->target = nullptr;
    if (e.hasElement("target")) {
      const XmlElement t = e.element("target");
      auto target = vellum::core::make<BattleLayoutTarget>();
      target->priority = U::xml_str(t, "priority");
      target->chance = U::xml_bool(t, "chance");
      target->effect = U::xml_bool(t, "effect");
      target->cheap = U::xml_bool(t, "cheap");
      target->bulldog = U::xml_bool(t, "bulldog");
      target->boss = U::xml_bool(t, "boss");
      entry->target = target;
    }
    entry->attacksDisabled = std::make_shared<std::vector<bool>>(static_cast<size_t>(boostCap), false);
    // With a cap of 5, the text "0,3,7" switches off attacks 0 and 3 and passes over 7.
    for (const std::string& item : Conventions::split(U::xml_str(e, "attacks_disabled"), ',')) {
      // A stored number, whole or told; an index past the boost cap names no attack, and the
      // list keeps its size.
      if (item.empty()) continue;
      const std::optional<int32_t> index = vellum::core::Num::storedInt(item);
      if (!index)
        vellum::core::Trace::trace(e.source() + ": " + e.label() + " attacks_disabled \"" +
                                   vellum::core::Quote::bytes(item) + "\" is not a number; it is passed over");
      else if (*index >= 0 && *index < boostCap)
        (*entry->attacksDisabled)[static_cast<size_t>(*index)] = true;
    }
    const std::string id = entryId(entry->charClass, entry->handle);
    // A hero listed twice keeps the place of the first element but the data of the last.
    if (!read.count(id)) readOrder.push_back(id);
    read[id] = entry;
  }
  difficulty = enums::Difficulty::_new(U::xml_str(layout, "difficulty"));
  levelID = U::xml_str(layout, "level");
  for (auto& [id, entry] : read) {
    auto& slot = map[id];
    if (slot) dropEntry(*slot);
    slot = entry;
  }
  // Ids already recorded stay where they are; new ones follow in the order of the save.
  for (const auto& id : readOrder)
    if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
  return false;
}

// Ids in the order list without a map entry are skipped. An order of b, a with a map of a, b, c
// gives b, a, c.
std::vector<vellum::core::Ref<BattleLayoutEntry>> BattleLayout::orderedEntries() const {
  std::vector<vellum::core::Ref<BattleLayoutEntry>> out;
  for (const auto& id : order)
    if (auto it = map.find(id); it != map.end()) out.push_back(it->second);
  for (const auto& [id, entry] : map)
    if (std::find(order.begin(), order.end(), id) == order.end()) out.push_back(entry);
  return out;
}

XmlElement BattleLayout::toXML() const {
  auto attr = [](const std::string& n, const std::string& v) {
    // A handle holding a quote or an ampersand would otherwise break the parse at the end.
    return " " + n + "=\"" + XmlElement::escape(v) + "\"";
  };
  auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
  std::string text = "<battle_layout" + attr("level", levelID) + attr("difficulty", difficulty) + ">";
  // Entries are written by key, so reading the element into an empty layout gives an order list
  // sorted by id.
  for (const auto& [id, entry] : map) {
    if (!entry) continue;
    std::string disabled;
    if (entry->attacksDisabled)
      for (size_t i = 0; i < entry->attacksDisabled->size(); ++i)
        if ((*entry->attacksDisabled)[i]) disabled += (disabled.empty() ? "" : ",") + std::to_string(i);
    text += "<entry" + attr("char_class", entry->charClass) + attr("handle", entry->handle) +
            attr("x", std::to_string(entry->x)) + attr("y", std::to_string(entry->y)) +
            attr("boost", std::to_string(entry->boost));
    if (!disabled.empty()) text += attr("attacks_disabled", disabled);
    // An entry without a target is written with default settings, and so comes back from a save
    // with a target of its own.
    const BattleLayoutTarget none;
    const BattleLayoutTarget& t = entry->target ? *entry->target : none;
    text += "><target" + attr("priority", t.priority) + attr("chance", flag(t.chance)) +
            attr("effect", flag(t.effect)) + attr("cheap", flag(t.cheap)) +
            attr("boss", flag(t.boss)) + attr("bulldog", flag(t.bulldog)) + "/></entry>";
  }
  text += "</battle_layout>";
  return XmlElement::parse(text, "BattleLayout.toXML").firstElement();
}

void BattleLayout::destroy() {
  clear();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::BattleLayout, "com.corvanta.vexil.BattleLayout",
                    vellum::core::Object) {
  c.constructor();
}
