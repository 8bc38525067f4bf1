/*
 * Holds the running party: its members by class, the hero names, gold, first-time flags and
 * inventory, and rebuilds them from a save. _list_classes and _list_characters are parallel, one
 * roster per class id at the same index, while the _mcguffin is kept outside both and needs
 * handling of its own. Worn equipment is recorded twice, as an owner and slot on the inventory
 * entry and as lists on the character, and equipItem and unequipItem change both sides together.
 * Loading must therefore have the members and the inventory in place before it puts equipment back
 * on. Class, spell and item definitions come from the hub, OmniData::OMNI.
 */
#include "vexil/party/PartyData.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "lexicon/Replace.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/items/ItemSlot.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/party/SkillTree.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/spells/SpecialAbility.h"
#include "vexil/spells/SpecialRule.h"
#include "vexil/spells/Spell.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/IGameHost.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {

using enums::ItemClass;
using enums::ItemClasses;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

// Shared by all parties: addCharacter sets it when a hero joins, and the start reset registered
// near the end of the file clears it.
bool PartyData::new_character = false;

namespace {

// Both the class id and the handle of the one member that lives in _mcguffin and not in the class
// lists.
const std::string MCGUFFIN = "mcguffin";

// The key under which inventory entries name their wearer, such as "berserker_temphandle".
// splitOwner takes it apart at the first "_", so a handle may contain "_" but a class id may not.
std::string ownerOf(Character& c) {
  return c.get_charClass() + "_" + c.get_handle();
}

std::string charLabel(Character& c) {
  return "char(" + ownerOf(c) + ")";
}

// Splits "<class id>_<handle>" at its first "_"; none without one.
bool splitOwner(const std::string& owner, std::string& cls, std::string& handle) {
  size_t at = owner.find('_');
  if (at == std::string::npos) return false;
  cls = owner.substr(0, at);
  handle = owner.substr(at + 1);
  return true;
}

// Empty parts are kept, so positions stay meaningful: "a,,3" gives "a", "" and "3". There is
// always at least one part, which is why callers may read the first without a test.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// A stat whose text holds no number comes back as NaN, and the caller decides what that means.
double levelNumber(const Skill& skill, int32_t level, const char* name) {
  return vellum::core::Num::parseFloat(skill.GetLevelStat(level, name));
}

// For work that cannot go on without the hub. The lookups further down test OmniData::OMNI
// themselves and answer null, 0 or false when it is not there.
OmniData& hub() {
  return *Ref<OmniData>(OmniData::OMNI);
}

}  // namespace

// The lists and the inventory are created before loadData, because loading appends hero names to
// the existing list. A given save replaces the fresh state; without one the party starts with
// empty lists and no _mcguffin. The progress callback, when there is one, gets the same pre_time
// before and after the load.
void PartyData::init(vellum::core::Callable<void()> onBake, const Ref<PartySaveData>& save,
                     bool testMode, vellum::core::Callable<void(double)> callback) {
  heroMode = false;
  failPenalty = -0.5;
  xpMult = goldMult = 1;
  FileLoader::init();
  level_ups = points_spent = gold_spent = gold = 0;
  test_mode = false;
  virgin_hit_any = true;
  // True means the event has not happened yet. Each list starts with eight slots, and clearFlag
  // lengthens it for a higher index.
  virgin_hit_hero = virgin_hit_gen = virgin_die_hero = virgin_die_gen = virgin_boost5_hero =
      Flags(8, true);
  pre_time = 0.05;
  from_imported_file = false;
  imported_file_version.clear();
  loadCallback = std::move(callback);
  test_mode = testMode;
  onBake_function = std::move(onBake);
  _list_classes = std::make_shared<std::vector<std::string>>();
  _list_hero_names = std::make_shared<std::vector<Ref<StructStringStringPair>>>();
  _list_characters = std::make_shared<std::vector<RosterRef>>();
  _inventory = make<Inventory>();
  if (loadCallback) loadCallback(pre_time);
  if (save)
    loadData("save", save);
  else
    loadData("data", nullptr);
  if (loadCallback) loadCallback(pre_time);
}

// --- Roster ---

Ref<CharacterClass> PartyData::getCharacterClass(const std::string& id) {
  if (!OmniData::OMNI || !OmniData::OMNI->list_classes) return nullptr;
  for (const auto& c : *OmniData::OMNI->list_classes)
    if (c && c->id == id) return c;
  return nullptr;
}

// Throws only when the class list itself is absent, after reporting it to the host. An unknown id
// in an existing list still gives null, so the result needs a test.
Ref<CharacterClass> PartyData::requireCharacterClass(const std::string& id) {
  if (!OmniData::OMNI || !OmniData::OMNI->list_classes) {
    IGameHost::get().handleError("CLASS LIST EMPTY!", "Main.getCharacterClasses(" + id + ")");
    throw vellum::core::NullReferenceError();
  }
  return getCharacterClass(id);
}

bool PartyData::checkClass(const std::string& id) {
  return getCharacterClass(id) != nullptr;
}

// Accepts the display name or the id, and the first class in list order that matches either one
// wins.
Ref<CharacterClass> PartyData::getCharacterClassFromDesc(const std::string& desc) {
  if (!OmniData::OMNI || !OmniData::OMNI->list_classes) return nullptr;
  for (const auto& c : *OmniData::OMNI->list_classes)
    if (c && (c->name == desc || c->id == desc)) return c;
  return nullptr;
}

int32_t PartyData::countClasses(bool includeHidden) {
  if (!OmniData::OMNI || !OmniData::OMNI->list_classes) return 0;
  int32_t n = 0;
  for (const auto& c : *OmniData::OMNI->list_classes)
    if (c && (includeHidden || !c->isHidden)) ++n;
  return n;
}

// The result also indexes _list_characters. Whatever adds, removes or reorders classes must change
// both lists in the same way.
int32_t PartyData::getClassIndex(const std::string& cls) {
  auto it = std::find(_list_classes->begin(), _list_classes->end(), cls);
  return it == _list_classes->end() ? -1 : static_cast<int32_t>(it - _list_classes->begin());
}

// Hands out a new list, so a caller may sort or trim it without touching the party, though the
// characters in it are the party's own. An unknown class gives null and a class without members an
// empty list.
PartyData::RosterRef PartyData::getCharactersFromClass(const std::string& cls) {
  if (_mcguffin && _mcguffin->get_charClass() == cls) return std::make_shared<Roster>(1, _mcguffin);
  int32_t i = getClassIndex(cls);
  if (i < 0) return nullptr;
  return std::make_shared<Roster>(*(*_list_characters)[i]);
}

PartyData::CharRef PartyData::getCharacter(const std::string& cls,
                                           const std::optional<std::string>& handle,
                                           std::optional<int32_t> index) {
  auto list = getCharactersFromClass(cls);
  if (cls == MCGUFFIN) return _mcguffin;
  if (!list || list->empty()) return nullptr;
  // The handle is tried first, and the index is the fallback when no member has it: an unmatched
  // handle with index 0 gives the first member. Pass no index where only an exact match will do.
  if (handle)
    for (const auto& c : *list)
      if (c->get_handle() == *handle) return c;
  if (!index || *index < 0 || static_cast<size_t>(*index) >= list->size()) return nullptr;
  return (*list)[*index];
}

// Needs exactly one "_" in the text: "a_b" is looked up, but "a_b_c" gives null, unlike
// splitOwner, which would take "b_c" as the handle.
PartyData::CharRef PartyData::getCharacterFromClassHandle(const std::string& classHandle) {
  auto parts = split(classHandle, '_');
  if (parts.size() != 2) return nullptr;
  return getCharacter(parts[0], parts[1], std::nullopt);
}

int32_t PartyData::getCharacterIndex(const CharRef& c) {
  if (!c) return -1;
  int32_t i = getClassIndex(c->get_charClass());
  if (i < 0) return -1;
  const auto& list = *(*_list_characters)[i];
  // Compares the references, not the handles, so another object with the same class and handle is
  // not found and gives -1.
  auto it = std::find(list.begin(), list.end(), c);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

PartyData::RosterRef PartyData::getAllCharacters(bool includeHidden) {
  auto all = std::make_shared<Roster>();
  // The first entry is the _mcguffin, even when it is null, so callers must test it. A class id
  // the data does not know counts as visible, because only a class that is found can be hidden.
  all->push_back(_mcguffin);
  for (size_t i = 0; i < _list_classes->size(); ++i) {
    auto cls = getCharacterClass((*_list_classes)[i]);
    if (!includeHidden && cls && cls->isHidden) continue;
    for (const auto& c : *(*_list_characters)[i]) all->push_back(c);
  }
  return all;
}

PartyData::CharRef PartyData::getHero(const std::string& cls) {
  if (cls == MCGUFFIN) return _mcguffin;
  int32_t i = getClassIndex(cls);
  if (i < 0) return nullptr;
  for (const auto& c : *(*_list_characters)[i])
    if (c->get_isHero()) return c;
  return nullptr;
}

int32_t PartyData::countCharacters(const std::string& cls) {
  int32_t i = getClassIndex(cls);
  if (i >= 0) return static_cast<int32_t>((*_list_characters)[i]->size());
  // "all" is tried only after the class ids, and it sums the class lists, which leaves out the
  // _mcguffin.
  if (cls != "all") return 0;
  int32_t n = 0;
  for (const auto& list : *_list_characters) n += static_cast<int32_t>(list->size());
  return n;
}

// A filter without a value lets everyone pass: onField true with no absent value counts those on
// the field, whether absent or not.
int32_t PartyData::countCharactersSpecial(const std::string& cls, std::optional<bool> onField,
                                          std::optional<bool> absent) {
  int32_t i = getClassIndex(cls);
  if (i < 0) return 0;
  int32_t n = 0;
  for (const auto& c : *(*_list_characters)[i])
    if ((!onField || c->get_onField() == *onField) && (!absent || c->get_absent() == *absent)) ++n;
  return n;
}

// The name is lower-cased and held against each member's lower-cased name and its handle, so "Red"
// collides with a member named "RED" or one with the handle "red". Passing the member being
// renamed as exclude keeps it from colliding with itself.
bool PartyData::checkNameCollision(const std::string& name, const std::string& cls,
                                   const CharRef& exclude) {
  const std::string lname = Conventions::lower(name);
  auto list = getCharactersFromClass(cls);
  if (!list) return false;
  for (const auto& c : *list) {
    if (!c || c == exclude) continue;
    if (Conventions::lower(c->get_name()) == lname || c->get_handle() == lname) return true;
  }
  return false;
}

// Worked out from the roster and independent of the heroMode field. Hidden members do not count,
// the _mcguffin is not looked at, and a party with empty lists answers true.
bool PartyData::isHeroMode() {
  for (const auto& list : *_list_characters)
    for (const auto& c : *list)
      if (!c->isHidden && !c->get_isHero()) return false;
  return true;
}

// Covers the class lists only. The _mcguffin keeps its own state, here and in
// allCharactersOnField.
void PartyData::allCharactersAbsent(bool v) {
  for (const auto& list : *_list_characters)
    for (const auto& c : *list) c->set_absent(v);
}

void PartyData::allCharactersOnField(bool v) {
  for (const auto& list : *_list_characters)
    for (const auto& c : *list) c->set_onField(v);
}

// The purse and its count are held at the ends of 32 bits, never wrapped.
void PartyData::getGold(int32_t amount) {
  gold = vellum::core::Num::heldAdd(gold, amount);
}

void PartyData::spendGold(int32_t amount) {
  // The subtraction runs in double so that it cannot wrap before heldInt limits it: -2000000000
  // less 2000000000 is held at -2147483648. The amount is not compared with the purse, so 10 less
  // 30 leaves -20.
  gold = vellum::core::Num::heldInt(static_cast<double>(gold) - amount);
  gold_spent = vellum::core::Num::heldAdd(gold_spent, amount);
}

void PartyData::spendPoints(int32_t n) {
  points_spent += n;
}

// --- Hero names ---

std::string PartyData::getHeroName(const std::string& cls) {
  // The first pair of the class wins, which is why addCharacter removes pairs with an outdated
  // name before it adds the new one.
  for (const auto& p : *_list_hero_names)
    if (p->a == cls) return p->b.value_or("");
  return "Stranger";
}

// One leading "$" is optional and case does not matter: "$BER" becomes "ber" and finds
// "berserker". Only the first three letters count, so with two classes that share them the earlier
// one in the list answers.
std::string PartyData::getHeroNameFromAbrev(const std::string& abrev) {
  std::string key = abrev.rfind('$', 0) == 0 ? abrev.substr(1) : abrev;
  key = Conventions::lower(key);
  for (const auto& id : *_list_classes)
    if (id.substr(0, 3) == key) return getHeroName(id);
  return "";
}

// Builds two lists in step, flag i belonging to value i: the class "berserker" gives the flag
// "$BER". The flags come from the hero names known now, so text naming another class keeps its
// flag unreplaced.
std::string PartyData::replaceHeroNameFlags(const std::string& text) {
  std::vector<std::string> flags;
  std::vector<std::string> values;
  for (const auto& p : *_list_hero_names) {
    flags.push_back("$" + Conventions::upper(p->a.value_or("").substr(0, 3)));
    values.push_back(kite::addons::ui::U::FU(p->b.value_or("")));
  }
  return lexicon::Replace::flags(text, flags, values);
}

// Carries a hero's present name back into its pair after a rename. Pairs whose class is not in
// _list_classes are left as they are.
void PartyData::updateHeroNames() {
  for (const auto& p : *_list_hero_names)
    for (const auto& id : *_list_classes)
      if (p->a == id) {
        auto hero = getHero(id);
        p->b = Ref<Character>(hero)->get_name();
      }
}

// --- First-time flags ---

void PartyData::clearFlag(Flags& flags, int32_t index) {
  if (index < 0) return;
  // Growing fills the gap with false: index 10 in a list of eight makes eleven slots, with 8 to 10
  // false. That changes no answer, since readFlag already gives false past the end.
  if (static_cast<size_t>(index) >= flags.size()) flags.resize(index + 1, false);
  flags[index] = false;
}

bool PartyData::readFlag(const Flags& flags, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < flags.size() && flags[index];
}

void PartyData::setHitDefender(int32_t index, bool isHero) {
  // The general flag falls with the first hit on anyone, hero or not, while the indexed lists are
  // kept apart for heroes and others.
  virgin_hit_any = false;
  clearFlag(isHero ? virgin_hit_hero : virgin_hit_gen, index);
}

void PartyData::setDieDefender(int32_t index, bool isHero) {
  clearFlag(isHero ? virgin_die_hero : virgin_die_gen, index);
}

void PartyData::setBoost5Defender(int32_t index, bool isHero) {
  // Only heroes are tracked for this event; for anyone else the call does nothing, and
  // checkVirginBoost5 reads the hero list alone.
  if (isHero) clearFlag(virgin_boost5_hero, index);
}

bool PartyData::checkVirginHitAny() {
  return virgin_hit_any;
}

bool PartyData::checkVirginHit(int32_t index, bool isHero) {
  return readFlag(isHero ? virgin_hit_hero : virgin_hit_gen, index);
}

bool PartyData::checkVirginDie(int32_t index, bool isHero) {
  return readFlag(isHero ? virgin_die_hero : virgin_die_gen, index);
}

bool PartyData::checkVirginBoost5(int32_t index) {
  return readFlag(virgin_boost5_hero, index);
}

// --- Equipment ---

Ref<Item> PartyData::fetchItem(const EntryRef& entry) {
  return Ref<ItemIndex>(hub().itemIndex)->getItemFromInventoryEntry(entry);
}

// Asks the inventory what is worn, not the character's own lists. The class's slot definition
// supplies the item class and type to search for, and a given slot takes precedence over
// itemClass. Without a slot, the first definition of that item class is used and the search is not
// tied to a position. A slot the class does not have gives null.
PartyData::EntryRef PartyData::getEquippedItem(const CharRef& c, std::optional<int32_t> slot,
                                               std::optional<ItemClass> itemClass) {
  auto cls = getCharacterClass(c->get_charClass());
  if (!cls || !cls->itemSlots) return nullptr;
  const auto& slots = *cls->itemSlots;
  Ref<ItemSlot> def;
  if (slot) {
    if (*slot >= 0 && static_cast<size_t>(*slot) < slots.size()) def = slots[*slot];
  } else if (itemClass && *itemClass != ItemClass::Empty) {
    for (const auto& s : slots)
      if (s && s->itemClass == *itemClass) {
        def = s;
        break;
      }
  }
  if (!def) return nullptr;
  std::optional<double> at;
  if (slot) at = *slot;
  return _inventory->getItemOwnedBy(ownerOf(*c), def->itemClass, def->type.value_or(""), at);
}

void PartyData::equipItem(const CharRef& c, const EntryRef& entry, int32_t slot) {
  Ref<Item> item = fetchItem(entry);
  // An item of level 0 or of the empty class stands for "nothing", so equipping it clears the
  // slot.
  if (item->level == 0 || item->itemClass == ItemClass::Empty) {
    unequipItem(c, slot, true);
    return;
  }
  const std::string entryClass = ItemClasses::toString(entry->itemClass);
  // A negative slot asks the character for a free one that fits the entry; if it has none, the
  // call fails before anything has changed.
  if (slot < 0) {
    slot = c->getItemSlot(entry->itemClass, entry->type, true);
    if (slot < 0)
      throw Error(charLabel(*c) + " has no free item slot for (" + entryClass + "_" + entry->type +
                  ")!");
  }
  auto cls = Ref<CharacterClass>(getCharacterClass(c->get_charClass()));
  if (!cls->itemSlots || static_cast<size_t>(slot) >= cls->itemSlots->size() ||
      !(*cls->itemSlots)[slot])
    throw Error(charLabel(*c) + " does not have item slot (" + std::to_string(slot) + ")!");
  auto& handles = *c->itemHandles;
  auto& worn = *c->items;
  // The lists may end just before the slot, because they are lengthened by one further down: slot
  // 2 passes with two entries and fails with one.
  if (handles.size() < static_cast<size_t>(slot) || worn.size() < static_cast<size_t>(slot))
    throw Error(charLabel(*c) + "'s item lengths(" + std::to_string(handles.size()) + "," +
                std::to_string(worn.size()) + ") < slot # " + std::to_string(slot) + "!");
  // The fit is checked before anything is taken off, so a failing equip changes nothing.
  const auto& def = (*cls->itemSlots)[slot];
  if (def->itemClass != entry->itemClass || def->type.value_or("") != entry->type)
    throw Error("Slot class/type (" + ItemClasses::toString(def->itemClass) + "," +
                def->type.value_or("") + ") != InventoryEntry class/type (" + entryClass + "," +
                entry->type + ")!");
  const std::string owner = ownerOf(*c);
  // The entry may already be worn, by this character in another slot or by another member, and it
  // must come off there first. unequipItem finds the worn entry through its owner and slot, so
  // these calls have to run while the entry still names the old wearer.
  if (entry->owner == owner && entry->owner_slot != -1) unequipItem(c, entry->owner_slot, true);
  std::string prevClass, prevHandle;
  if (!entry->owner.empty() && splitOwner(entry->owner, prevClass, prevHandle) &&
      (prevClass != c->get_charClass() || prevHandle != c->get_handle())) {
    // An owner no longer in the party has nothing to take off; the entry just moves.
    if (auto previous = getCharacter(prevClass, prevHandle, std::nullopt))
      unequipItem(previous, entry->owner_slot, true);
  }
  // Whatever the target slot holds is taken off, which frees that entry in the inventory before
  // the slot is written over.
  if (static_cast<size_t>(slot) < handles.size() && !handles[slot].empty())
    unequipItem(c, slot, true);
  if (handles.size() <= static_cast<size_t>(slot)) handles.resize(slot + 1);
  if (worn.size() <= static_cast<size_t>(slot)) worn.resize(slot + 1);
  handles[slot] = entryClass + "_ " + std::to_string(entry->level);
  worn[slot] = item;
  // Written after the removals above, since unequipItem clears these two fields. The bonus stats
  // come last because they must see the finished lists.
  entry->owner = owner;
  entry->owner_slot = slot;
  c->updateBonusStats();
}

void PartyData::equipItemEntry(const EntryRef& entry) {
  if (!entry || entry->owner.empty()) return;
  std::string cls, handle;
  if (!splitOwner(entry->owner, cls, handle)) return;
  // Puts the entry back into the slot it already records, which is how loading restores equipment.
  // An entry whose owner is not in the party is left as it is.
  if (auto c = getCharacter(cls, handle, std::nullopt)) equipItem(c, entry, entry->owner_slot);
}

// force matters when the inventory has no entry for the slot: the character's own two lists are
// then cleared all the same, and without it the call does nothing. The item is not removed from
// the inventory; its entry only loses its owner and slot.
void PartyData::unequipItem(const CharRef& c, int32_t slot, bool force) {
  auto entry = getEquippedItem(c, slot, std::nullopt);
  if (!entry && !force) return;
  if (entry) {
    entry->owner.clear();
    entry->owner_slot = -1;
  }
  if (slot >= 0 && static_cast<size_t>(slot) < c->itemHandles->size())
    (*c->itemHandles)[slot].clear();
  if (slot >= 0 && static_cast<size_t>(slot) < c->items->size()) (*c->items)[slot] = nullptr;
  c->updateBonusStats();
}

void PartyData::unequipItemEntry(const EntryRef& entry) {
  if (!entry) return;
  std::string cls, handle;
  if (!splitOwner(entry->owner, cls, handle)) return;
  // Works on the hub's party, whichever object the call came through.
  auto party = hub().party_data;
  if (!party) return;
  if (auto c = party->getCharacter(cls, handle, std::nullopt))
    party->unequipItem(c, entry->owner_slot, true);
}

PartyData::EntryRef PartyData::createItemOn(ItemClass itemClass, const std::string& type,
                                            int32_t level, const CharRef& c) {
  // Stays 0 when no slot qualifies. equipItem then tests slot 0 against the item and throws if it
  // is of another kind, which leads to the removal below.
  int32_t chosen = 0;
  auto cls = getCharacterClass(c->get_charClass());
  const std::string kind = ItemClasses::toString(itemClass) + "_" + type;
  if (cls && cls->itemSlots) {
    const auto& slots = *cls->itemSlots;
    for (size_t i = 0; i < slots.size(); ++i) {
      const auto& s = slots[i];
      if (!s || s->itemClass != itemClass || s->type.value_or("") != type) continue;
      if (i >= c->itemHandles->size() || (*c->itemHandles)[i].find(kind) == std::string::npos)
        chosen = static_cast<int32_t>(i);
    }
  }
  auto entry = make<InventoryEntry>(itemClass, type, level, ownerOf(*c), chosen, "");
  // Held before it is worn: worn but not held, an item the inventory refuses (no room, or a
  // unique one it has) would be lost at the next save. The kept copy is what the slot answers
  // to, and one that fits no slot is not kept.
  auto kept = _inventory->addItem(entry);
  if (!kept) return nullptr;
  try {
    equipItem(c, kept, chosen);
  } catch (...) {
    _inventory->removeItem(kept);
    throw;
  }
  return kept;
}

// --- Spells and special rules ---

Ref<Spell> PartyData::updateSpell(const Ref<Spell>& spell, const CharRef& caster, int32_t level) {
  Ref<Skill> skill;
  if (caster) {
    auto cls = getCharacterClass(caster->get_charClass());
    if (cls && cls->skillTree) skill = cls->skillTree->GetSkillBySpell(spell->str_id);
  }
  // Without a caster, or when the caster's class has no skill for the spell, there are no level
  // stats to apply, so the result is a plain copy. A level of -1 means "not given" and leaves the
  // copy's own level.
  if (!caster || !skill) {
    auto copy = spell->copy();
    if (level != -1) copy->level = level;
    return copy;
  }
  // The level is read from the _mcguffin's attack levels, at the position of the spell's num_id,
  // whoever the caster is. It is 0 when there is no such entry, and an explicit level overrides
  // it.
  int32_t v = 0;
  if (_mcguffin && _mcguffin->skillLevels && spell->num_id >= 0 &&
      static_cast<size_t>(spell->num_id) < _mcguffin->skillLevels->attacks.size())
    v = _mcguffin->skillLevels->attacks[spell->num_id];
  if (level != -1) v = level;
  double x = levelNumber(*skill, v, "x");
  double y = levelNumber(*skill, v, "y");
  double z = levelNumber(*skill, v, "z");
  const double cooldown = levelNumber(*skill, v, "cooldown");
  const double cost = levelNumber(*skill, v, "cost");
  if (skill->defaultFlavors) spell->setFlavors(skill->defaultFlavors);
  // A skill may leave out an addend, so NaN becomes 0 here and the stat then adds nothing. The
  // base values x, y and z are read without this step.
  auto add = [&](const char* name) {
    double a = levelNumber(*skill, v, name);
    return std::isnan(a) ? 0.0 : a;
  };
  const std::string xs = skill->GetLevelStat(v, "x_stat");
  const std::string ys = skill->GetLevelStat(v, "y_stat");
  const std::string zs = skill->GetLevelStat(v, "z_stat");
  const double xa = add("x_add"), ya = add("y_add"), za = add("z_add");
  Ref<DefenderStats> stats;
  if (ADJUSTED_STATS) stats = ADJUSTED_STATS(caster);
  if (stats) {
    auto s = [&](const std::string& name) {
      double value = stats->get(name);
      // A stat block answers -1 for some names; counted as it stands it would lower the spell, so
      // it is taken as 0.
      return value == -1 ? 0.0 : value;
    };
    // The caster's stat, scaled by the addend, goes on top of the base: with x 10, x_add 0.5 and a
    // stat of 40, x becomes 10 + 40 * 0.5 = 30. Without the ADJUSTED_STATS hook, or when it gives
    // no stats, the base values stand.
    x += s(xs) * xa;
    y += s(ys) * ya;
    z += s(zs) * za;
  }
  auto copy = spell->copy();
  copy->level = v;
  copy->set_vars(std::make_shared<std::vector<double>>(std::vector<double>{x, y, z}));
  copy->setCooldown(cooldown);
  copy->set_cost(cost);
  // The copy gets a list of its own, so adding or removing an effect on it does not change the
  // skill.
  if (skill->skillEffects) copy->effects = std::make_shared<Skill::Effects>(*skill->skillEffects);
  copy->max_level = skill->maxLevel;
  return copy;
}

// The base spell is never handed out: updateSpell returns a copy on each path, which the caller
// may change. An unknown number gives null.
Ref<Spell> PartyData::getSpellByIndex(int32_t numId, const CharRef& caster, int32_t level) {
  if (!OmniData::OMNI || !OmniData::OMNI->list_base_spells) return nullptr;
  for (const auto& s : *OmniData::OMNI->list_base_spells)
    if (s && s->num_id == numId) return updateSpell(s, caster, level);
  return nullptr;
}

Ref<Spell> PartyData::getSpell(const std::string& strId, const CharRef& caster, int32_t level) {
  if (!OmniData::OMNI || !OmniData::OMNI->list_base_spells) return nullptr;
  for (const auto& s : *OmniData::OMNI->list_base_spells)
    if (s && s->str_id == strId) return updateSpell(s, caster, level);
  return nullptr;
}

bool PartyData::isBaseSpell(const std::string& strId) {
  if (!OmniData::OMNI || !OmniData::OMNI->list_base_spells) return false;
  return std::any_of(OmniData::OMNI->list_base_spells->begin(),
                     OmniData::OMNI->list_base_spells->end(),
                     [&](const Ref<Spell>& s) { return s && s->str_id == strId; });
}

bool PartyData::knowsSpell(const std::string& strId) {
  return Ref<Character>(_mcguffin)->getSkillLevel("attack", strId) != 0;
}

bool PartyData::learnSpell(const std::string& strId) {
  auto hero = Ref<Character>(_mcguffin);
  // A known spell is left at its level, so a spell at 3 does not fall back to 1; false tells the
  // caller that nothing was learned.
  if (hero->getSkillLevel("attack", strId) != 0) return false;
  hero->setSkillLevel("attack", strId, 1);
  return true;
}

// Only worn items count, not the rest of the inventory. The type is tested before the cast, and
// empty slots and items without specials are passed over.
bool PartyData::checkCharForSpecialRule(const CharRef& c, int32_t rule) {
  if (!c || !c->items) return false;
  for (const auto& item : *c->items) {
    if (!item || !item->specials) continue;
    for (const auto& special : *item->specials) {
      if (!special || special->type != enums::SpecialAbilityType::RULE) continue;
      auto r = vellum::core::cast<SpecialRule>(special);
      if (r && r->rule == rule) return true;
    }
  }
  return false;
}

bool PartyData::checkForSpecialRule(int32_t rule) {
  if (checkCharForSpecialRule(_mcguffin, rule)) return true;
  for (const auto& list : *_list_characters)
    for (const auto& c : *list)
      if (checkCharForSpecialRule(c, rule)) return true;
  return false;
}

// --- Joining ---

void PartyData::addCharacter(const CharRef& c) {
  const std::string cls = c->get_charClass();
  const int32_t a = getClassIndex(cls);
  bool renamed = false;
  // A protected hero joining again (named after joining unnamed) replaces the earlier one: its
  // old name must go from the hero names as a renamed member's does, or it would win the lookup.
  bool replaced = false;
  if (a != -1 && !_list_classes->empty()) {
    auto& list = *(*_list_characters)[a];
    // A handle already in the class means the same member is joining again: the one in the list
    // takes the new name and stays, and the object passed in is not stored.
    for (const auto& other : list)
      if (other->get_handle() == c->get_handle()) {
        other->set_name(c->get_name());
        renamed = true;
      }
    if (!renamed) list.push_back(c);
  } else if (cls == MCGUFFIN) {
    replaced = _mcguffin != nullptr;
    _mcguffin = c;
  } else {
    // The class id and its empty roster are appended together to keep the lists parallel. The
    // repeated call then finds the class and puts the character into it.
    _list_classes->push_back(cls);
    _list_characters->push_back(std::make_shared<Roster>());
    addCharacter(c);
  }
  if (c->get_isHero()) {
    const std::string name = c->get_name();
    if (renamed || replaced) {
      auto& names = *_list_hero_names;
      // Drops this class's pairs that carry a different name. A pair with the present name stays,
      // and the test below then avoids a second one.
      names.erase(std::remove_if(names.begin(), names.end(),
                                 [&](const Ref<StructStringStringPair>& p) {
                                   return p->a == cls && p->b != name;
                                 }),
                  names.end());
    }
    bool known = false;
    for (const auto& p : *_list_hero_names)
      if (p->a == cls && p->b == name) known = true;
    if (!known) _list_hero_names->push_back(make<StructStringStringPair>(cls, name));
    if (HERO_JOINED) HERO_JOINED();
    new_character = true;
  }
  if (OmniData::OMNI && OmniData::OMNI->PLAY_PLUS) plus_unDisableClass(cls);
}

void PartyData::addHiddenCharacter(const CharRef& c) {
  // Marked before joining, so that whatever runs during the join already sees the member as
  // hidden.
  c->isHidden = true;
  addCharacter(c);
}

int32_t PartyData::getRecruitCost() {
  int32_t n = 0;
  for (const auto& list : *_list_characters)
    for (const auto& c : *list)
      if (!c->get_isHero()) ++n;
  // Asks for the price of the next recruit: with four members who are not heroes, entry 5 of the
  // price column. Hidden members are counted, the _mcguffin is not.
  return Ref<LevelUpTable>(hub().level_up_table)->getRecruitCost(n + 1);
}

// Unknown ids are ignored and a listed one is not added twice. The list has effect only while
// PLAY_PLUS is on, as checkClassPlusDisabled tests that first, and addCharacter takes a class off
// it when a member joins.
void PartyData::plus_disableClasses(const std::vector<std::string>& ids) {
  if (!plus_classes_hidden) plus_classes_hidden = std::make_shared<std::vector<std::string>>();
  for (const auto& id : ids) {
    if (!checkClass(id)) continue;
    if (std::find(plus_classes_hidden->begin(), plus_classes_hidden->end(), id) ==
        plus_classes_hidden->end())
      plus_classes_hidden->push_back(id);
  }
}

void PartyData::plus_unDisableClass(const std::string& id) {
  if (!plus_classes_hidden) return;
  auto& list = *plus_classes_hidden;
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

bool PartyData::checkClassPlusDisabled(const std::string& id) {
  if (!OmniData::OMNI || !OmniData::OMNI->PLAY_PLUS || !plus_classes_hidden) return false;
  return std::find(plus_classes_hidden->begin(), plus_classes_hidden->end(), id) !=
         plus_classes_hidden->end();
}

// --- Skills of every member ---

void PartyData::forEachMember(const std::function<void(Character&)>& f) {
  // The _mcguffin is outside the class lists, so it is visited separately; otherwise its skills
  // would be missed by the backup, restore and freeze below.
  if (_mcguffin) f(*_mcguffin);
  for (const auto& list : *_list_characters)
    for (const auto& c : *list) f(*c);
}

void PartyData::backupSkills() {
  forEachMember([](Character& c) { c.backupSkills(); });
}

void PartyData::restoreSkills() {
  forEachMember([](Character& c) { c.restoreSkills(); });
}

void PartyData::freezeSkills() {
  forEachMember([](Character& c) { c.freezeSkills(); });
}

// --- Loading ---

void PartyData::loadData(const std::string& kind, const Ref<PartySaveData>& record) {
  if (kind == "save") loadFromSave(record);
}

// Runs in a fixed order: the class rosters, the _mcguffin, the plain numbers, the inventory and
// the flags, then the equipment, and onBakeFinish at the end, when the party is complete. Hero
// names are collected on the way, in lower case.
void PartyData::loadFromSave(const Ref<PartySaveData>& save) {
  auto record = Ref<PartySaveData>(save);
  _list_characters = std::make_shared<std::vector<RosterRef>>();
  _list_classes =
      record->list_classes ? record->list_classes : std::make_shared<std::vector<std::string>>();
  // A placeholder keeps the slot lists of its own class; a loaded member gets one entry per
  // slot of its real class, so the re-equip below finds every slot it wore.
  auto fitSlots = [](Character& c) {
    const size_t slots = c.class_ptr && c.class_ptr->itemSlots ? c.class_ptr->itemSlots->size() : 0;
    if (c.itemHandles->size() < slots) c.itemHandles->resize(slots);
    if (c.items->size() < slots) c.items->resize(slots);
  };
  for (const auto& id : *_list_classes) {
    auto list = std::make_shared<Roster>();
    // A class saved without member records loads as an empty class.
    if (auto saves = record->getListFromString(id)) {
      for (const auto& s : *saves) {
        auto c = make<Character>("berserker", "temphandle", "TempName");
        c->loadFromCharacterSave(s);
        fitSlots(*c);
        list->push_back(c);
        if (c->get_isHero())
          _list_hero_names->push_back(
              make<StructStringStringPair>(c->get_charClass(), Conventions::lower(c->get_name())));
      }
    }
    // Added even when the class had no member records, so that the roster index still matches the
    // class index.
    _list_characters->push_back(list);
  }
  _mcguffin = make<Character>(MCGUFFIN, MCGUFFIN, "McGuffin");
  _mcguffin->loadFromCharacterSave(record->mcguffin);
  fitSlots(*_mcguffin);
  _list_hero_names->push_back(make<StructStringStringPair>(
      _mcguffin->get_charClass(), Conventions::lower(_mcguffin->get_name())));
  gold = record->gold;
  from_imported_file = record->from_imported_file;
  imported_file_version = record->imported_file_version;
  level_ups = record->level_ups;
  points_spent = record->points_spent;
  gold_spent = record->gold_spent;
  xpMult = record->xpMult;
  goldMult = record->goldMult;
  heroMode = record->heroMode;
  failPenalty = record->failPenalty;
  // The party works on a copy, which leaves the record's own inventory as it was.
  _inventory = record->inventory ? record->inventory->copy() : make<Inventory>();
  virgin_hit_any = record->virgin_hit_any;
  const auto boost5 = split(record->virgin_boost5_hero, '_');
  const auto dieGen = split(record->virgin_die_gen, '_');
  const auto dieHero = split(record->virgin_die_hero, '_');
  const auto hitGen = split(record->virgin_hit_gen, '_');
  const auto hitHero = split(record->virgin_hit_hero, '_');
  // Each flag is stored as the word "true" or another word, joined by "_". A position missing from
  // a shorter list reads as false.
  auto put = [](Flags& flags, const std::vector<std::string>& words, size_t i) {
    if (flags.size() <= i) flags.resize(i + 1, true);
    flags[i] = i < words.size() && words[i] == "true";
  };
  // The length of the boost5 list drives the loop for all five. With three words there, positions
  // 0 to 2 are loaded everywhere, and positions 3 to 7 keep the true they got in init.
  for (size_t i = 0; i < boost5.size(); ++i) {
    put(virgin_boost5_hero, boost5, i);
    put(virgin_die_gen, dieGen, i);
    put(virgin_die_hero, dieHero, i);
    put(virgin_hit_gen, hitGen, i);
    put(virgin_hit_hero, hitHero, i);
  }
  if (record->plus_classes_hidden)
    plus_classes_hidden = std::make_shared<std::vector<std::string>>(*record->plus_classes_hidden);
  // Goes through equipItem for the entries that name an owner, so that the character's lists and
  // bonus stats are rebuilt from the inventory. It needs the rosters, the _mcguffin and fitSlots
  // to be done.
  _inventory->firstEquip([this](const EntryRef& entry) { equipItemEntry(entry); });
  onBakeFinish();
}

int32_t PartyData::synchWithGoodies() {
  return synchWithGoodies(kite::addons::ui::U::xml("goodies"));
}

int32_t PartyData::synchWithGoodies(const vellum::xml::XmlElement& goodies) {
  if (!goodies) return 0;
  auto elements = goodies.elements("goodie");
  auto options = OmniData::OMNI ? OmniData::OMNI->options : nullptr;
  auto index = OmniData::OMNI ? OmniData::OMNI->itemIndex : nullptr;
  int32_t count = 0;
  size_t seen = 0;
  for (const auto& e : elements) {
    // The limit counts the elements looked at, not the items added, so a long list of skipped
    // elements ends the loop too.
    if (++seen > MAX_GOODIES) break;
    const std::string name = kite::addons::ui::U::xml_name(e);
    const std::string value = e.optionalAttribute("value").value_or("");
    if (!options || !options->getBool("goodies.get_" + name)) continue;
    if (value.find(',') == std::string::npos) continue;
    // The value reads class, type, level: "a,b,3" gives type "b" and level 3, and "a,b" gives
    // level 0. A value without a comma was passed over above.
    auto parts = split(value, ',');
    const ItemClass itemClass = ItemClasses::fromString(parts[0]);
    const std::string type = parts.size() > 1 ? parts[1] : "";
    const int32_t level = parts.size() > 2 ? vellum::core::Num::parseInt(parts[2]) : 0;
    // An item the party already has is not given again, so the call can be repeated and counts
    // only what was newly added.
    if (_inventory->getItem(itemClass, type, level)) continue;
    // The catalogue's own item: its entry is added, the item itself stays untouched.
    auto item = index ? index->getItem(itemClass, type, level) : nullptr;
    if (!item) continue;
    // One the full inventory refuses comes at a later visit.
    if (_inventory->addItem(item->getEntry())) ++count;
  }
  return count;
}

void PartyData::preloadCharacters() {
  // A snapshot of the class lists without the _mcguffin; members who join later do not appear in
  // it until the next call.
  preload_chars = std::make_shared<Roster>();
  for (const auto& list : *_list_characters)
    for (const auto& c : *list) preload_chars->push_back(c);
  preload_char_length = static_cast<double>(preload_chars->size());
}

// constinit gives both hooks their null before any dynamic initialiser runs, so another file may
// install its function at start-up without having it overwritten. Callers test for null.
constinit PartyData::HeroJoined PartyData::HERO_JOINED = nullptr;
constinit PartyData::AdjustedStats PartyData::ADJUSTED_STATS = nullptr;

namespace {
// The constant exists only so that its initialiser registers the reset at program start. The flag
// is static and would otherwise carry over into the next start.
const bool joinReset = kite::KtG::addStartReset([] { PartyData::new_character = false; });

Ref<Spell> linkedSpell(const std::string& id, const Ref<Character>& character, int32_t level) {
  if (!OmniData::OMNI || !OmniData::OMNI->party_data) return nullptr;
  return OmniData::OMNI->party_data->getSpell(id, character, level);
}
// Installs the function through the comma expression while the file's statics are initialised,
// before any party exists. linkedSpell therefore looks for the party at each call and gives null
// without one.
const bool linkedSpellInstalled = (SpecialAbility::LINKED_SPELL = &linkedSpell, true);

// No value means there is no party or no _mcguffin yet, which differs from a hero whose name is
// empty.
std::optional<std::string> heroName() {
  if (!OmniData::OMNI || !OmniData::OMNI->party_data) return std::nullopt;
  const Ref<Character> hero = OmniData::OMNI->party_data->_mcguffin;
  if (!hero) return std::nullopt;
  return hero->get_name();
}
const bool heroNameInstalled = (Item::HERO_NAME = &heroName, true);
}  // namespace

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::PartyData, "com.corvanta.vexil.PartyData",
                    com::corvanta::vexil::FileLoader) {
  using C = com::corvanta::vexil::PartyData;
  // The plain values and the _mcguffin are registered by name. The class rosters, the hero names,
  // the inventory and the indexed first-time flags are not, so reflection does not reach them
  // through this list.
  c.field("test_mode", &C::test_mode)
      .field("level_ups", &C::level_ups)
      .field("points_spent", &C::points_spent)
      .field("gold_spent", &C::gold_spent)
      .field("_mcguffin", &C::_mcguffin)
      .field("gold", &C::gold)
      .field("virgin_hit_any", &C::virgin_hit_any)
      .field("pre_time", &C::pre_time)
      .field("preload_char_length", &C::preload_char_length)
      .field("from_imported_file", &C::from_imported_file)
      .field("imported_file_version", &C::imported_file_version)
      .field("xpMult", &C::xpMult)
      .field("goldMult", &C::goldMult)
      .field("failPenalty", &C::failPenalty)
      .field("heroMode", &C::heroMode)
      .constructor();
}
