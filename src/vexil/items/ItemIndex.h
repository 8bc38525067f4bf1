#pragma once

#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/core/OrderedMap.h"
#include "vexil/enums/ItemClass.h"

namespace kite::addons::ui {
class KtUISprite;
}

namespace com::corvanta::vexil {

using vellum::core::OrderedMap;

class CreatureStats;
class InventoryEntry;
class Item;
class ItemDef;

// The item catalogue: the definition of every kind, the items of each kind (one a level) and
// the classes seen. Filled once by the data loader, then only queried: the items it hands out
// are its own, and callers must not change them.
class ItemIndex : public vellum::core::Object {
  VELLUM_CLASS(ItemIndex)
 public:
  using Items = std::vector<vellum::core::Ref<Item>>;
  using Defs = std::vector<vellum::core::Ref<ItemDef>>;

  void init();

  std::shared_ptr<Defs> defs;
  // By kind key ("weapon_sword"), in the order the kinds were first added.
  OrderedMap<std::shared_ptr<Items>> item_lists;
  std::vector<enums::ItemClass> classes;

  // The first definition of the class and exactly that type; null when there is none.
  virtual vellum::core::Ref<ItemDef> getDefUnsafe(enums::ItemClass itemClass,
                                                  const std::string& type);
  // The list itself.
  virtual std::shared_ptr<Defs> getDefsUnsafe() { return defs; }
  virtual std::vector<enums::ItemClass> getClasses() { return classes; }
  // The distinct types of the class's definitions in first-seen order; null without any.
  virtual std::shared_ptr<std::vector<std::string>> getTypes(enums::ItemClass itemClass);
  virtual void addDef(const vellum::core::Ref<ItemDef>& def);
  virtual void addItem(const vellum::core::Ref<Item>& item);
  // The index's own item an owned record stands for; a fresh "Nothing" item for a level 0
  // the kind lacks; null otherwise. Raises for an unknown kind.
  virtual vellum::core::Ref<Item> getItemFromInventoryEntry(
      const vellum::core::Ref<InventoryEntry>& entry);
  // 1, -1 or 0 by the sign of the item's power when its definition lists the stat; else 0.
  virtual int32_t doesItemAffectStat(const vellum::core::Ref<Item>& item, const std::string& stat);
  // "unknown" for a kind without a definition.
  virtual std::string getPrimaryStat(enums::ItemClass itemClass, const std::string& type);
  virtual bool areAllUnique(enums::ItemClass itemClass, const std::string& type);
  // The item's power written into each stat its definition lists, in `stats` or in a new
  // zero block; null for no item. A kind without a definition changes nothing.
  virtual vellum::core::Ref<CreatureStats> getItemStats(
      const vellum::core::Ref<Item>& item, vellum::core::Ref<CreatureStats> stats = nullptr);
  // The index's own item of that class, type and level (callers must not change it); null
  // when there is none. Class Any takes the first kind whose key holds the type.
  virtual vellum::core::Ref<Item> getItem(enums::ItemClass itemClass, const std::string& type,
                                          int32_t level);
  // The same of the hub's catalogue; null without a hub, catalogue or item.
  static vellum::core::Ref<Item> hubItem(enums::ItemClass itemClass, const std::string& type,
                                         int32_t level);
  // New copies of the kind's items.
  virtual std::shared_ptr<Items> getItems(enums::ItemClass itemClass, const std::string& type);
  // The stored list; raises "can't get itemList(<key>), only these exist: ..." for an unknown
  // kind.
  virtual std::shared_ptr<Items> getItemList(enums::ItemClass itemClass, const std::string& type);
  // The icon of one level, `size` pixels high, from the kind's strip (one square per level),
  // loaded into the sprite (a new one when none is given). Without an icon image, a size, a
  // registered icon height or a level of 1 or more the sprite comes back as given.
  virtual vellum::core::Ref<kite::addons::ui::KtUISprite> getIcon(
      enums::ItemClass itemClass, const std::string& type, int32_t level, bool big,
      std::optional<double> size = std::nullopt,
      vellum::core::Ref<kite::addons::ui::KtUISprite> sprite = nullptr, bool hd = false);

  // The picture getIcon takes the kind's strip from: the big one or the small, of the HD art or
  // the original.
  static std::string iconPicture(enums::ItemClass itemClass, const std::string& type, bool big,
                                 bool hd);
  // "weapon_sword": the class name, "_" and the type as written.
  static std::string kindKey(enums::ItemClass itemClass, const std::string& type);
};

}  // namespace com::corvanta::vexil
