#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/util/ArrayStringPair.h"
#include "vexil/util/IDestroyable.h"
#include "vexil/util/StructStringNumPair.h"

namespace com::corvanta::vexil {

// One skill of a class's tree: its requirements, fixed properties and per-level values.
// Values stay texts until a caller parses them. Built once by the data load, read-only after.
class Skill : public vellum::core::Object, public IDestroyable {
 public:
  using Text = std::optional<std::string>;
  using Effects = std::vector<vellum::core::Ref<StructStringNumPair>>;
  using Flavors = std::vector<vellum::core::Ref<CreatureAttackFlavor>>;

  static constexpr std::string_view ATTACK = "attack";
  static constexpr std::string_view PASSIVE = "passive";
  static constexpr std::string_view OFFENSE = "offense";
  static constexpr std::string_view DEFENSE = "defense";
  static constexpr std::string_view FLAVOR = "flavor";
  static constexpr std::string_view MELEE = "melee";
  static constexpr std::string_view UNG_RANGED = "unguided_range";
  static constexpr std::string_view G_RANGED = "guided_range";
  static constexpr std::string_view STAT_BOOST = "stat_boost";

  void init();

  Text name;
  Text locFlag;
  Text skillClass;
  int32_t index = 0;
  int32_t reqLvl = 0;
  Text reqSkill;
  int32_t reqSkillLvl = 0;
  int32_t maxLevel = 0;
  Text posture;
  int32_t reqBoost = 0;
  ArrayStringPair skillInfo;
  std::shared_ptr<Effects> skillEffects;
  std::shared_ptr<std::vector<ArrayStringPair>> levelStats;
  std::shared_ptr<Flavors> defaultFlavors;

  // Empties the lists in place (last entry first); the fields keep the emptied lists.
  void destroy() override;
  // The value of the first info pair of that name; "" when there is none.
  virtual std::string GetInfo(std::string_view name) const;
  // The first default flavour of that name; none without a match or without a list.
  virtual vellum::core::Ref<CreatureAttackFlavor> GetDefaultFlav(std::string_view flavor) const;
  // "" for level 0 (not learned) and below; "null" past the levels or for a value the
  // level lacks.
  virtual std::string GetLevelStat(int32_t level, std::string_view name) const;
};

}  // namespace com::corvanta::vexil
