/*
 * Stores the party's items in an ordered index of shared lists, one per class and type, and
 * answers lookups, counts and sorts over them. Nearly everything reaches a list through getList,
 * which creates a missing one, so even a query can add an empty list to the index. New items enter
 * through addItem, which checks room and stores a copy, while fromXML files saved entries
 * directly. Flags such as unique come from the item catalogue, not from the entries. The index
 * exists between init and destroy, and the list methods need it.
 */
#include "vexil/items/Inventory.h"

#include <algorithm>

#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using enums::ItemClass;
using enums::ItemClasses;
using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Ref;

namespace {

std::string keyOf(ItemClass itemClass, const std::string& type) {
  return ItemClasses::toString(itemClass) + "_" + type;
}

// The first two parts of a text split at "_"; a missing part is empty.
std::pair<std::string, std::string> twoParts(const std::string& text) {
  // Text after a second underscore is dropped: "a_b_c" gives "a" and "b", while "a" alone gives
  // "a" and an empty second part.
  const size_t first = text.find('_');
  if (first == std::string::npos) return {text, ""};
  const size_t second = text.find('_', first + 1);
  return {text.substr(0, first),
          text.substr(first + 1, second == std::string::npos ? std::string::npos
                                                             : second - first - 1)};
}

// The catalogue's item for an entry; null without a catalogue or for a kind it lacks.
Ref<Item> definitionOf(const Ref<InventoryEntry>& entry) {
  if (!OmniData::OMNI || !OmniData::OMNI->itemIndex) return nullptr;
  auto& catalogue = *OmniData::OMNI->itemIndex;
  // The kind is tested first, so that an entry of an unlisted kind yields null here instead of
  // being passed on to the catalogue's own lookup.
  if (!catalogue.item_lists.has(ItemIndex::kindKey(entry->itemClass, entry->type))) return nullptr;
  return catalogue.getItemFromInventoryEntry(entry);
}

// Unworn entries come before worn ones, and two unworn entries are equal, which leaves their order
// to the stable sort. For worn ones the owner text is split at "_" and the second part decides
// only when the first parts tie.
int32_t compareOwners(const Ref<InventoryEntry>& a, const Ref<InventoryEntry>& b) {
  const bool aWorn = !a->owner.empty();
  const bool bWorn = !b->owner.empty();
  if (aWorn != bWorn) return aWorn ? 1 : -1;
  if (!aWorn) return 0;
  auto [aClass, aHandle] = twoParts(a->owner);
  auto [bClass, bHandle] = twoParts(b->owner);
  const int32_t r = Inventory::compareString(aClass, bClass);
  return r != 0 ? r : Inventory::compareString(aHandle, bHandle);
}

}  // namespace

void Inventory::init() { index = std::make_shared<Index>(); }

std::shared_ptr<Inventory::Entries> Inventory::getList(ItemClass itemClass,
                                                       const std::string& type, bool) {
  const std::string key = keyOf(itemClass, type);
  // The caller gets the index's own list, not a copy, so pushing to it or erasing from it changes
  // the inventory. The unnamed flag has no effect.
  if (auto* list = index->find(key)) return *list;
  return index->set(key, std::make_shared<Entries>());
}

size_t Inventory::size() const {
  size_t n = 0;
  for (const auto& [key, list] : *index)
    if (list) n += list->size();
  return n;
}

bool Inventory::hasRoom(size_t adding, size_t leaving) const {
  const size_t held = size();
  const size_t after = held > leaving ? held - leaving : 0;
  // The order of the two tests matters: the sizes are unsigned, so MAX_SAVED_ITEMS - adding would
  // wrap round to a huge number if adding were larger. With 4096 held, adding 1 fits only if at
  // least 1 leaves: 4095 <= 4095.
  return adding <= MAX_SAVED_ITEMS && after <= MAX_SAVED_ITEMS - adding;
}

Inventory::Entry Inventory::addItem(const Entry& entry) {
  // A save with more would be refused whole by its reader: the slot would read as empty.
  if (!hasRoom()) {
    vellum::core::Trace::trace("the inventory holds " + std::to_string(MAX_SAVED_ITEMS) +
                               " items, the most it keeps: " + keyOf(entry->itemClass, entry->type) +
                               " level " + std::to_string(entry->level) + " is not added");
    return nullptr;
  }
  if (entry->special.empty()) {
    // With no definition found, the special stays empty and the entry is still stored. The special
    // is filled in before the copy below is made, so the stored entry carries it too.
    if (const Ref<Item> def = ItemIndex::hubItem(entry->itemClass, entry->type, entry->level)) {
      entry->special = def->special;
      if (def->unique && getItem(entry->itemClass, entry->type, entry->level)) return nullptr;
    }
  }
  // The stored object is a different one from the caller's. Since removeItem looks for the very
  // object held, a later removal needs the entry returned here, not the one passed in.
  auto stored = entry->copy();
  getList(entry->itemClass, entry->type)->push_back(stored);
  return stored;
}

bool Inventory::removeItem(const Entry& entry) {
  auto list = getList(entry->itemClass, entry->type);
  auto it = std::find(list->begin(), list->end(), entry);
  if (it == list->end()) return false;
  list->erase(it);
  return true;
}

Inventory::Entry Inventory::getItem(ItemClass itemClass, const std::string& type, int32_t level,
                                    const std::string& special) {
  // The first match in list order wins, so among several equal items sorting the list can change
  // which one is returned.
  for (const auto& e : *getList(itemClass, type))
    if (e->level == level && (special == "*" || e->special == special)) return e;
  return nullptr;
}

std::shared_ptr<Inventory::Entries> Inventory::getItems(ItemClass itemClass,
                                                        const std::string& type, int32_t level,
                                                        const std::string& special) {
  // A fresh list holding the stored entries: adding to or erasing from it leaves the inventory
  // alone, but changing an entry in it does not.
  auto out = std::make_shared<Entries>();
  for (const auto& e : *getList(itemClass, type))
    if (e->level == level && (special == "*" || e->special == special)) out->push_back(e);
  return out;
}

std::shared_ptr<Inventory::Entries> Inventory::getAllItems(ItemClass itemClass,
                                                           const std::string& type) {
  // Unlike getItems, this hands out the live list, so a caller that adds or removes items while
  // looping over it disturbs its own loop.
  return getList(itemClass, type);
}

std::shared_ptr<Inventory::Entries> Inventory::getItemsOwnedBy(const std::string& owner,
                                                               ItemClass itemClass,
                                                               const std::string& type) {
  auto out = std::make_shared<Entries>();
  for (const auto& e : *getList(itemClass, type))
    if (e->owner == owner) out->push_back(e);
  return out;
}

Inventory::Entry Inventory::getItemOwnedBy(const std::string& owner, ItemClass itemClass,
                                           const std::string& type, std::optional<double> slot) {
  for (const auto& e : *getList(itemClass, type))
    if (e->owner == owner && (!slot || *slot == e->owner_slot)) return e;
  return nullptr;
}

// The catalogue is consulted only when a filter is given, so a plain count by level works without
// one.
int32_t Inventory::countList(const Entries& list, double level, std::optional<bool> unique,
                             std::optional<bool> specials) {
  int32_t count = 0;
  for (const auto& e : list) {
    if (!(level == -1 || level == e->level)) continue;  // NaN matches nothing
    if (unique || specials) {
      // An entry whose item the catalogue lacks has no flags to compare: it does not count.
      auto def = definitionOf(e);
      if (!def) continue;
      if (unique && *unique != def->unique) continue;
      if (specials && *specials != def->hasSpecials()) continue;
    }
    ++count;
  }
  return count;
}

int32_t Inventory::countItem(ItemClass itemClass, const std::string& type, double level,
                             std::optional<bool> unique, std::optional<bool> specials) {
  // The walks take the keys as they stand: getList may add keys while they count.
  if (type == "*") {
    int32_t total = 0;
    const std::string classText = ItemClasses::toString(itemClass);
    for (const auto& key : index->keys()) {
      auto [first, second] = twoParts(key);
      if (itemClass == ItemClass::Any) {
        total += countList(*getList(ItemClasses::fromString(first), second), level, {}, {});
      } else if (key.find(classText) != std::string::npos) {
        total += countList(*getList(itemClass, second), level, {}, {});
      }
    }
    return total;
  }
  if (itemClass == ItemClass::Any) {
    // Owned items of that type, whatever their class.
    int32_t total = 0;
    for (const auto& key : index->keys()) {
      const size_t cut = key.find('_');
      // Compares everything after the first underscore, so "sword" matches the key "weapon_sword"
      // but not "weapon_sword_old".
      if (cut != std::string::npos && key.compare(cut + 1, std::string::npos, type) == 0)
        total += countList(**index->find(key), level, unique, specials);
    }
    return total;
  }
  return countList(*getList(itemClass, type), level, unique, specials);
}

bool Inventory::areAllUnique(ItemClass itemClass, const std::string& type) {
  // An empty list gives true, and an entry without a definition makes the answer false.
  for (const auto& e : *getAllItems(itemClass, type)) {
    auto def = definitionOf(e);
    if (!def || !def->unique) return false;
  }
  return true;
}

void Inventory::sortInventory(const std::string& key, bool descending) {
  // Without a key, each list is sorted with the descending comparator, whatever the flag says.
  if (key.empty()) {
    for (const auto& each : index->keys()) {
      auto list = *index->find(each);
      std::stable_sort(list->begin(), list->end(), [](const Entry& a, const Entry& b) {
        return compareLevelOwner_desc(a, b) < 0;
      });
    }
    return;
  }
  const size_t cut = key.find('_');
  // A key needs exactly one underscore: "weapon" and "weapon_a_b" are both ignored. Returning here
  // and on an Empty class also keeps getList from creating a list for a malformed key.
  if (cut == std::string::npos || key.find('_', cut + 1) != std::string::npos) return;
  const ItemClass itemClass = ItemClasses::fromString(key.substr(0, cut));
  if (itemClass == ItemClass::Empty) return;
  sortInventoryByType(itemClass, key.substr(cut + 1), descending);
}

void Inventory::sortInventoryByType(ItemClass itemClass, const std::string& type,
                                    bool descending) {
  auto list = getList(itemClass, type);
  auto compare = descending ? compareLevelOwner_desc : compareLevelOwner_asc;
  std::stable_sort(list->begin(), list->end(),
                   [compare](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
}

int32_t Inventory::compareLevelOwner_asc(const Entry& a, const Entry& b) {
  const int32_t r = compareLevel(a, b);
  return r != 0 ? r : compareOwners(a, b);
}

int32_t Inventory::compareLevelOwner_desc(const Entry& a, const Entry& b) {
  // Only the level result is negated, so owners sort the same way in both directions and unworn
  // entries stay ahead of worn ones at equal level.
  const int32_t r = -compareLevel(a, b);
  return r != 0 ? r : compareOwners(a, b);
}

int32_t Inventory::compareString(const std::string& a, const std::string& b) {
  const std::string x = Conventions::lower(a);
  const std::string y = Conventions::lower(b);
  const size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) {
    // Bytes are compared as unsigned, so those above 127 sort after ASCII on every platform,
    // whether or not plain char is signed.
    const auto p = static_cast<unsigned char>(x[i]);
    const auto q = static_cast<unsigned char>(y[i]);
    if (p != q) return p < q ? -1 : 1;
  }
  // Reached when one text begins with the other: "Bob" against "bobby" agrees on three letters,
  // and the shorter comes first, giving -1.
  if (x.size() == y.size()) return 0;
  return x.size() < y.size() ? -1 : 1;
}

void Inventory::firstEquip(const Equip& equip) {
  for (const auto& key : index->keys()) {
    auto list = *index->find(key);
    // Looping by position and reading the size again each time lets the callback append to this
    // list, and the appended entries are visited too. An iterator could be left dangling by such a
    // push. Removing the current or an earlier entry would make the loop skip one.
    for (size_t i = 0; i < list->size(); ++i) equip((*list)[i]);
  }
}

Ref<Inventory> Inventory::copy() {
  auto other = make<Inventory>();
  for (const auto& key : index->keys()) {
    auto list = *index->find(key);
    // addItem stores copies, so later changes to an entry in one inventory do not show in the
    // other. Lists without entries are not carried over.
    for (size_t i = 0; i < list->size(); ++i) other->addItem((*list)[i]);
  }
  return other;
}

int32_t Inventory::fromXML(const vellum::xml::XmlElement& sections) {
  const auto inventory = sections.element("inventory");
  if (!inventory.hasElement("item")) return 0;
  const auto items = inventory.elements("item");
  // Counts the raw elements, including any the loop below will skip; exactly 4096 still pass.
  if (items.size() > MAX_SAVED_ITEMS)
    throw vellum::core::Error(inventory.source() + ": inventory holds " +
                              std::to_string(items.size()) + " items, more than " +
                              std::to_string(MAX_SAVED_ITEMS));
  // Read whole before anything is filed.
  std::vector<std::pair<std::string, Entry>> read;
  for (const auto& item : items) {
    const std::string classText = U::xml_str(item, "_class");
    const std::string type = U::xml_str(item, "type", true);
    const int32_t level = U::xml_i(item, "level", 0);
    const std::string owner = U::xml_str(item, "owner", true);
    const int32_t slot = U::xml_i(item, "owner_slot", -1);
    const std::string special = U::xml_str(item, "special", true);
    const ItemClass itemClass = ItemClasses::fromString(classText);
    // A level of -1 is refused because countList reads that value as "every level". A skipped item
    // leaves a trace line and the rest still load.
    if (itemClass == ItemClass::Empty || type.empty() || level == -1) {
      vellum::core::Trace::trace(inventory.source() + ": skipped inventory item " + item.print());
      continue;
    }
    // Filed under the class's own name, so "Weapon" or "wpn" reach the same list as lookups.
    read.emplace_back(keyOf(itemClass, type),
                      make<InventoryEntry>(itemClass, type, level, owner, slot, special));
  }
  // Entries are appended to whatever the lists already hold. They do not go through addItem, so an
  // empty special stays empty and no uniqueness check is made.
  for (auto& [key, entry] : read) {
    auto* list = index->find(key);
    if (!list) list = &index->set(key, std::make_shared<Entries>());
    (*list)->push_back(entry);
  }
  return 0;
}

void Inventory::destroy() {
  // A second call finds no index and does nothing.
  if (!index) return;
  // The lists are shared, so emptying them first means a caller still holding one from getAllItems
  // sees it empty and keeps no entries alive through it.
  for (auto& [key, list] : *index)
    if (list) list->clear();
  index->clear();
  index = nullptr;
}

}  // namespace com::corvanta::vexil
