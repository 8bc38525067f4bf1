#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vellum/core/Object.h"
#include "vexil/enums/ItemClass.h"

namespace com::corvanta::vexil {

class Item;

// One reward of a map site or a bonus mission for a difficulty. It describes itself from its
// type and value; an item reward ("class_type_level[_count]") resolves its item through the
// hub's item index and keeps the index's own item, which it never owns.
class ScenarioReward : public vellum::core::Object {
 public:
  using Text = std::optional<std::string>;

  // What a reward asks of the items (items/RewardItems fills it): the hub's item of that
  // class, type and level or null, its name, and its text for toString.
  struct Items {
    vellum::core::Ref<Item> (*find)(enums::ItemClass itemClass, const std::string& type,
                                    int32_t level) = nullptr;
    std::string (*name)(const vellum::core::Ref<Item>& item) = nullptr;
    std::string (*text)(const vellum::core::Ref<Item>& item) = nullptr;
  };
  static Items ITEMS;

  static constexpr std::string_view PROGRESS = "progress";
  static constexpr std::string_view PROGRESS_QUEST = "progressquest";
  static constexpr std::string_view FINISH = "finish";
  static constexpr std::string_view FINISH_PUPPET = "finishpuppet";
  static constexpr std::string_view ITEM = "item";
  static constexpr std::string_view XP = "xp";
  static constexpr std::string_view GOLD = "gold";

  // Absent texts are empty.
  void init(Text type = std::nullopt, Text value = std::nullopt, Text difficulty = std::nullopt,
            bool perfect = false, Text special = std::nullopt, Text achievement = std::nullopt);

  std::string type;
  std::string value;
  std::string special;
  std::string difficulty;
  bool perfect = false;
  vellum::core::Ref<Item> item;
  int32_t item_count = 0;
  std::string achievement;

  virtual void refresh();
  // Drops the item (it stays the index's).
  virtual void destroy();
  // Like copy, with the amount halved and rounded half up ("5" -> "3", "-3" -> "-1"). A value
  // that does not begin with a number is kept, so a halved item reward names the same item;
  // halves beyond 32 bits saturate.
  virtual vellum::core::Ref<ScenarioReward> copyHalf();
  // A new reward of the same fields; it resolves its own item.
  virtual vellum::core::Ref<ScenarioReward> copy();
  virtual void createDescription();
  // Rebuilt first while it still holds "{ERROR}", so an item reward made before the item
  // index existed describes its item once the index is there.
  virtual std::string get_description();
  // The description in the player's language, as the map preview shows it: the record's own
  // description stays the English one it was built with.
  std::string shownDescription();
  // The item's upper-case name (with " x<count>" from 2 up), or "{ERROR}" without an item.
  virtual std::string createItemDescription();
  // "[type,value,description,difficulty,special,perfect,item,count,achievement]"
  std::string toString() override;

  // The amount of a value: the number strtod reads at its start in the C locale; NaN when it
  // begins with none.
  static double amountOf(std::string_view value);

 private:
  std::string _description;
};

}  // namespace com::corvanta::vexil
