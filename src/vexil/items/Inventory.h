#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"
#include "vellum/core/OrderedMap.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/enums/ItemClass.h"

namespace com::corvanta::vexil {

using vellum::core::OrderedMap;

class InventoryEntry;

// The party's owned items, filed in lists by kind key ("weapon_sword"). Queries hand out the
// stored entries, so a caller that changes them changes the inventory.
class Inventory : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  using Entry = vellum::core::Ref<InventoryEntry>;
  using Entries = std::vector<Entry>;
  using Index = OrderedMap<std::shared_ptr<Entries>>;

  // The most items the party holds: addItem refuses one more, so the writer never writes
  // more, and a save section holding more is refused by the reader.
  static constexpr size_t MAX_SAVED_ITEMS = 4096;

  void init();

  // Null after destroy.
  vellum::core::Ref<Index> index;

  // The kind's list, made and stored when missing.
  virtual std::shared_ptr<Entries> getList(enums::ItemClass itemClass, const std::string& type,
                                           bool flag = false);
  // Fills an empty special from the item's definition (into the given entry), then stores a
  // copy and returns it; null, adding nothing, when the item is unique and already owned, or
  // when the inventory holds MAX_SAVED_ITEMS (one trace line).
  virtual Entry addItem(const Entry& entry);
  // Every entry of every list.
  size_t size() const;
  // Whether `adding` more items fit under MAX_SAVED_ITEMS once `leaving` of those held now have
  // gone (a sale, a barter price): what every path that adds asks before it pays, equips or
  // takes anything off.
  bool hasRoom(size_t adding = 1, size_t leaving = 0) const;
  // Takes out that very entry object; false when it is not held.
  virtual bool removeItem(const Entry& entry);
  // "*" matches every special.
  virtual Entry getItem(enums::ItemClass itemClass, const std::string& type, int32_t level,
                        const std::string& special = "*");
  virtual std::shared_ptr<Entries> getItems(enums::ItemClass itemClass, const std::string& type,
                                            int32_t level, const std::string& special = "*");
  virtual std::shared_ptr<Entries> getAllItems(enums::ItemClass itemClass, const std::string& type);
  virtual std::shared_ptr<Entries> getItemsOwnedBy(const std::string& owner,
                                                   enums::ItemClass itemClass,
                                                   const std::string& type);
  // With a slot, only an entry in that slot; a NaN slot matches nothing.
  virtual Entry getItemOwnedBy(const std::string& owner, enums::ItemClass itemClass,
                               const std::string& type, std::optional<double> slot = std::nullopt);
  // Class Any and type "*" count every kind; a level of -1 counts every level, NaN none. The
  // filters compare with the definition's unique flag and whether it has abilities.
  virtual int32_t countItem(enums::ItemClass itemClass = enums::ItemClass::Any,
                            const std::string& type = "*", double level = 0,
                            std::optional<bool> unique = std::nullopt,
                            std::optional<bool> specials = std::nullopt);
  virtual bool areAllUnique(enums::ItemClass itemClass, const std::string& type);
  // The empty key sorts every list; otherwise "<class>_<type>".
  virtual void sortInventory(const std::string& key = "", bool descending = true);
  // Unworn first, then by the wearer's class id and handle, case folded; stable.
  virtual void sortInventoryByType(enums::ItemClass itemClass, const std::string& type,
                                   bool descending);
  // Hands every entry to `equip`, list by list in the index's order.
  using Equip = vellum::core::Callable<void(const vellum::core::Ref<InventoryEntry>&)>;
  virtual void firstEquip(const Equip& equip);
  // A new inventory, filled by addItem of every entry.
  virtual vellum::core::Ref<Inventory> copy();
  // Reads the "inventory" child of the save's section element; 0. Raises "<element> is
  // missing element inventory" without it. Entries are filed under their class's own name.
  virtual int32_t fromXML(const vellum::xml::XmlElement& sections);
  virtual void onItemBuy(const Entry&) {}
  virtual void onItemSell(const Entry&) {}
  void destroy() override;

  static int32_t compareLevel(const Entry&, const Entry&) { return 0; }
  static int32_t compareLevelOwner_asc(const Entry& a, const Entry& b);
  static int32_t compareLevelOwner_desc(const Entry& a, const Entry& b);
  // ASCII letters folded, then byte by byte; a prefix first.
  static int32_t compareString(const std::string& a, const std::string& b);

 private:
  int32_t countList(const Entries& list, double level, std::optional<bool> unique,
                    std::optional<bool> specials);
};

}  // namespace com::corvanta::vexil
