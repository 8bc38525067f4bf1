#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/util/IDestroyable.h"
#include "vexil/enums/ItemClass.h"

namespace com::corvanta::vexil {

class InventoryEntry;
class SpecialAbility;

// One item of the catalogue: a kind (class and type) at one level, the power it gives to its
// kind's stats, its price and its special text with the abilities made from it.
class Item : public vellum::core::Object, public IDestroyable {
  VELLUM_CLASS(Item)
 public:
  using Specials = std::vector<vellum::core::Ref<SpecialAbility>>;
  using Lines = std::vector<std::string>;

  static constexpr double SELL_RATIO = 0.5;
  static constexpr double ITEM_SIZE = 16.0;
  static constexpr int32_t MAX_COUNT = 12;
  // What a special text may hold: its abilities are read from it whenever an item is made.
  static constexpr size_t MAX_SPECIAL_BYTES = size_t{64} << 10;
  static constexpr int MAX_SPECIAL_DEPTH = 32;

  // Power comes before cost. Raises the system's error, naming the item, when the special is
  // neither empty nor "unique" and not JSON within the limits.
  void init(const std::string& name = "", const std::string& description = "",
            enums::ItemClass itemClass = enums::ItemClass::Empty, const std::string& type = "",
            double power = 0, int32_t cost = 0, int32_t level = 0,
            const std::string& special = "", const std::string& cost_type = "");

  std::string _name;
  std::string description;
  enums::ItemClass itemClass = enums::ItemClass::Empty;
  std::string itemType;
  int32_t level = 0;
  double power = 0;
  int32_t cost = 0;
  std::string cost_type;
  // Empty, "unique" or the JSON of the item's abilities.
  std::string special;
  // Null until a special text made abilities.
  std::shared_ptr<Specials> specials;
  bool unique = false;

  // "weapon_sword_3".
  virtual std::string get_handle();
  virtual std::string set_name(const std::string& name);
  // The name in the current language ("$MCG" the protected hero); the name key when there is no
  // text for it.
  virtual std::string get_name();
  virtual std::string getDescThing(const std::optional<std::string>& key, const std::string& value);
  virtual void doDescFlag(const std::string& pattern, const std::string& specialText, Lines& lines,
                          const std::string& key, const std::string& unit);
  virtual void checkDescriptionFlags(const std::string& specialText, Lines& lines);
  // The description in the current language, "$MCG" standing for the protected hero.
  virtual std::string getDescription();
  // The protected hero's name, nullopt without a party or hero (party/PartyData fills it).
  using HeroName = std::optional<std::string> (*)();
  static HeroName HERO_NAME;
  // Destroys the abilities; safe twice.
  void destroy() override;
  virtual bool hasSpecials();
  // Remakes the abilities from the item's own special; the old list is not destroyed.
  virtual void forceMakeSpecials();
  virtual void makeSpecials(const std::string& text);
  // A new unworn record of this item.
  virtual vellum::core::Ref<InventoryEntry> getEntry();
  // A new item from the shown name and the same values; it makes its own abilities.
  virtual vellum::core::Ref<Item> copy();
  // "Item{class:armor,type:helm,level:2,power:5,cost:120,special:}"
  std::string toString() override;

 private:
  // "item "sword_1" (weapon, sword, level 1)": what errors about this item name.
  std::string label() const;
};

}  // namespace com::corvanta::vexil
