/*
 * Holds the party's saved state and fills it from one of two sources. init copies a live party,
 * wrapping each member in a CharacterSave, while fromXML reads a save document, where each
 * character element first becomes a Character through getCharFromXML and is then wrapped the same
 * way. Both fill list_classes and map_character_saves together, and addClass relies on the two
 * holding the same class ids. Levels outside the allowed range and experience past the cap are
 * pulled back and traced rather than refused.
 */
#include "vexil/party/PartySaveData.h"

#include <limits>
#include <string>

#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vexil/items/Inventory.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/HeroName.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/party/SkillTree.h"

namespace com::corvanta::vexil {

using vellum::core::make;

namespace {

// The most experience a saved hero holds: what the 32-bit reading takes.
constexpr int32_t MAX_XP = std::numeric_limits<int32_t>::max();

}  // namespace

// Matches what flagText gives for eight true flags. The flag fields copy it as their default, so a
// record must not be built before this file's statics are initialised.
const std::string PartySaveData::ALL_TRUE = "true_true_true_true_true_true_true_true";

void PartySaveData::init(const vellum::core::Ref<PartyData>& party) {
  list_classes = std::make_shared<std::vector<std::string>>();
  // Made before the null check so that a record without a party still has a class list and an
  // inventory to work on.
  inventory = make<Inventory>();
  if (!party) return;
  *list_classes = *party->_list_classes;
  // The two party lists run in parallel: entry i of _list_characters holds the members of class i,
  // so it must be at least as long as _list_classes and have no null list.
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
  // Replaces the empty inventory made above. The copy belongs to this record, which matters
  // because destroy() also destroys the inventory.
  if (party->_inventory) inventory = party->_inventory->copy();
  if (party->plus_classes_hidden)
    plus_classes_hidden = std::make_shared<std::vector<std::string>>(*party->plus_classes_hidden);
  xpMult = party->xpMult;
  goldMult = party->goldMult;
  failPenalty = party->failPenalty;
  heroMode = party->heroMode;
}

// Hands out the stored list itself, so appending to the result changes the record. Looking up with
// find keeps an unknown id from adding an empty entry to the map.
std::shared_ptr<PartySaveData::Saves> PartySaveData::getListFromString(const std::string& id) {
  auto it = map_character_saves.find(id);
  return it == map_character_saves.end() ? nullptr : it->second;
}

bool PartySaveData::fromXML(const vellum::xml::XmlElement& xml, bool imported) {
  using kite::addons::ui::U;
  // Accepts either the element that contains `data` or the `data` element itself.
  const vellum::xml::XmlElement data = xml.hasElement("data") ? xml.element("data") : xml;
  try {
    const vellum::xml::XmlElement party = data.element("party");
    from_imported_file = imported;
    imported_file_version = U::xml_str(data.element("version"), "number");
    if (data.hasElement("inventory")) {
      const auto inv = data.element("inventory");
      gold = U::xml_i(inv, "gold");
      gold_spent = U::xml_i(inv, "gold_spent");
    }
    if (data.hasElement("settings")) {
      const auto settings = data.element("settings");
      xpMult = U::xml_f(settings, "xp", 1);
      goldMult = U::xml_f(settings, "gold", 1);
      // Positive, as every reader of this element has it; the writer always writes it.
      failPenalty = U::xml_f(settings, "fail", 0.5);
      heroMode = U::xml_bool(settings, "hero_mode");
    }
    for (const auto& entry : party.elements("class_entry")) {
      const std::string id = U::xml_str(entry, "value", true);
      const auto charClass = PartyData::requireCharacterClass(id);
      // The protected hero goes into its own field and never into list_classes or the map. A
      // second such entry would replace the first.
      if (id == "mcguffin") {
        mcguffin = make<CharacterSave>(getCharFromXML(charClass, entry.element("character")));
        continue;
      }
      // Must come before the lookup, which returns null for a class not yet added. When a class
      // has two entries, addClass leaves the first list alone and the second entry's members are
      // appended to it.
      addClass(id);
      const auto list = getListFromString(id);
      for (const auto& c : entry.elements("character"))
        list->push_back(make<CharacterSave>(getCharFromXML(charClass, c)));
    }
    // Replaced only after all class entries are read, so an error among them leaves this field as
    // it was. A save without the element ends with an empty list, not null.
    plus_classes_hidden = std::make_shared<std::vector<std::string>>();
    if (party.hasElement("plus_classes_hidden"))
      for (const auto& c : party.element("plus_classes_hidden").elements("_class"))
        plus_classes_hidden->push_back(U::xml_str(c, "id"));
  } catch (const vellum::core::Error& e) {
    vellum::core::Trace::trace(vellum::core::Dynamic(data.source() + ": " + e.message()));
    return true;
  }
  return false;
}

vellum::core::Ref<Character> PartySaveData::getCharFromXML(
    const vellum::core::Ref<CharacterClass>& charClass, const vellum::xml::XmlElement& element) {
  using kite::addons::ui::U;
  if (!element) return nullptr;
  const std::string handle = U::xml_str(element, "handle", true);
  // Read back as every name field shows it while typed.
  const std::string name = HeroName::kept(U::xml_str(element, "name"));
  const std::string sex = U::xml_str(element, "sex", true);
  const bool hero = U::xml_bool(element, "hero");
  const auto info = element.element("info");
  // A number past what the field takes ("999999999999", "1e308") is read at the cap, not as
  // what its leading digits make of it; only the others are read by the stored rule, so a
  // refusal is told of them alone. Experience is held whole: a fraction is dropped.
  const auto written = info.optionalAttribute("level");
  const auto writtenXp = info.optionalAttribute("xp");
  // Compared as floating point, before any narrowing to an integer. A text that reads as NaN
  // compares false and so goes on to the stored rule.
  const bool levelPast = written && U::toFloat(*written) > Character::MAX_LEVEL_CAP;
  // The cap itself is not past: 2147483647 is read as written, while 2147483648 is taken as
  // 2147483647 and traced.
  const bool xpPast = writtenXp && U::toFloat(*writtenXp) > MAX_XP;
  // One above the cap on purpose: the check further down then sees the level as too high, traces
  // it and lowers it to the cap. Setting the cap here would lose that trace.
  int32_t level = levelPast ? Character::MAX_LEVEL_CAP + 1 : U::xml_i(info, "level");
  const int32_t xp = xpPast ? MAX_XP : vellum::core::Num::heldInt(U::xml_f(info, "xp"));
  // Has to stay ahead of the first use of charClass, which the skill tree, the skill lookup and
  // the traces below all go through.
  if (!charClass) throw vellum::core::Error("unknown character class in " + element.label());
  auto levels = make<SkillLevels>();
  // Gives the starting levels first, and the file's entries then overwrite single slots. A first
  // attack that starts at 1 therefore keeps that level when the file has no entry for it.
  if (charClass->skillTree) levels->initializeToTree(*charClass->skillTree);
  const auto skills = element.element("skills");
  const int32_t points = U::xml_i(skills, "points");
  for (const auto& s : skills.elements("skill")) {
    const std::string type = U::xml_str(s, "type");
    const auto skill = charClass->getSkill(U::xml_str(s, "id"));
    const int32_t lv = U::xml_i(s, "level");
    auto* list = type == "attack"    ? &levels->attacks
                 : type == "passive" ? &levels->passives
                                     : nullptr;
    // An entry of another type, for a skill the class lacks, or with a negative index is skipped
    // without a trace, and the rest are still read.
    if (!list || !skill || skill->index < 0) continue;
    const auto at = static_cast<size_t>(skill->index);
    // Slots are addressed by the skill's index, not by file order. With 3 slots and index 5 the
    // list grows to 6, and slots 3 and 4 stay at 0. A repeated skill keeps its last level.
    if (list->size() <= at) list->resize(at + 1, 0);
    (*list)[at] = lv;
  }
  auto colors = std::make_shared<std::vector<kite::util::KtColor>>();
  // The top eight bits are forced on whatever the file holds, so 0x336699 becomes 0xff336699.
  for (const auto& c : element.element("colors").elements("color"))
    colors->push_back(
        kite::util::KtColor(static_cast<uint32_t>(U::xml_i(c, "value")) | 0xff000000u));
  // The lines quote the file, not what the reading made of it.
  const std::string told = written ? "level " + *written : "no level";
  // xpPast is true only when the attribute was present, so writtenXp can be dereferenced here.
  if (xpPast)
    vellum::core::Trace::trace(vellum::core::Dynamic(
        element.source() + ": the " + charClass->id + " \"" + handle + "\" has xp " +
        *writtenXp + "; it is read as xp " + std::to_string(MAX_XP)));
  // A hero below level 1 has no health to play with: it is read at level 1.
  if (level < 1) {
    vellum::core::Trace::trace(vellum::core::Dynamic(element.source() + ": the " + charClass->id +
                                                     " \"" + handle + "\" has " + told +
                                                     "; it is read as level 1"));
    level = 1;
  }
  // Nor is one past the level cap, which the level tables end at.
  if (level > Character::MAX_LEVEL_CAP) {
    vellum::core::Trace::trace(vellum::core::Dynamic(
        element.source() + ": the " + charClass->id + " \"" + handle + "\" has " + told +
        "; it is read as level " + std::to_string(Character::MAX_LEVEL_CAP)));
    level = Character::MAX_LEVEL_CAP;
  }
  auto character = make<Character>(charClass->id, handle, name, static_cast<double>(xp), level,
                                   colors, hero, sex, levels, nullptr, false);
  character->skill_points = points;
  if (element.hasElement("target")) {
    const auto target = element.element("target");
    character->default_target_priority = U::xml_str(target, "default");
    character->default_target_chance = U::xml_bool(target, "chance");
    character->default_target_effect = U::xml_bool(target, "effect");
    character->default_target_cheap = U::xml_bool(target, "cheap");
    const std::string boss = U::xml_str(target, "boss");
    // An empty text counts as true, unlike the flags above, which go through xml_bool. Any other
    // text but "true" turns it off.
    character->default_target_boss = boss == "true" || boss.empty();
  }
  return character;
}

// Null means either an unknown class or a class without a hero, and the caller cannot tell which.
// Null records are passed over.
vellum::core::Ref<CharacterSave> PartySaveData::getHero(const std::string& classId) {
  const auto list = getListFromString(classId);
  if (!list) return nullptr;
  for (const auto& s : *list)
    if (s && s->_isHero) return s;
  return nullptr;
}

void PartySaveData::addClass(const std::string& classId) {
  if (!list_classes) list_classes = std::make_shared<std::vector<std::string>>();
  // Returning early protects the records already stored, since the assignment below would put an
  // empty list in their place.
  for (const auto& id : *list_classes)
    if (id == classId) return;
  list_classes->push_back(classId);
  map_character_saves[classId] = std::make_shared<Saves>();
}

// The lists are cleared before they are dropped because they are shared: a caller still holding
// one from getListFromString sees it empty. Each pointer is checked and then nulled, so a second
// call does nothing.
void PartySaveData::destroy() {
  if (list_classes) list_classes->clear();
  list_classes = nullptr;
  mcguffin = nullptr;
  for (auto& [id, list] : map_character_saves)
    if (list) list->clear();
  map_character_saves.clear();
  if (plus_classes_hidden) plus_classes_hidden->clear();
  plus_classes_hidden = nullptr;
  if (inventory) inventory->destroy();
  inventory = nullptr;
}

std::string PartySaveData::flagText(const std::vector<bool>& flags) {
  std::string out;
  for (size_t i = 0; i < flags.size(); ++i) {
    // The separator goes before every word but the first, so {true, false} gives "true_false" and
    // no flags give an empty text.
    if (i) out += "_";
    out += flags[i] ? "true" : "false";
  }
  return out;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::PartySaveData, "com.corvanta.vexil.PartySaveData",
                    vellum::core::Object) {
  using C = com::corvanta::vexil::PartySaveData;
  // Ties each name to a member by text, so renaming a member does not change its registered name.
  // The class lists, the record map and the inventory are not registered.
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
