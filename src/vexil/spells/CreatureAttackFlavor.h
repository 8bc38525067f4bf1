#pragma once

#include <optional>
#include <string>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vexil/util/DynamicHelper.h"

namespace com::corvanta::vexil {

// One flavour of an attack: a flavour name with its amounts, time and rate, and the
// target filters. Texts are never absent.
class CreatureAttackFlavor : public vellum::core::Object {
  VELLUM_CLASS(CreatureAttackFlavor)
 public:
  // Note the order: amount2 comes after vs_type. Absent numbers are 0, absent texts empty.
  void init(std::optional<std::string> flavor = std::nullopt,
            std::optional<double> amount = std::nullopt, std::optional<double> time = std::nullopt,
            std::optional<double> rate = std::nullopt,
            std::optional<std::string> vs_type = std::nullopt,
            std::optional<double> amount2 = std::nullopt,
            std::optional<std::string> if_target = std::nullopt);

  std::string flavor;
  double amount = 0;
  double amount2 = 0;
  double time = 0;
  double rate = 0;
  std::string vs_type;
  std::string if_target;

  // "{f=burn,a=5,t=3,r=1,vs=}"; amount2 and if_target are not shown.
  std::string toString() override;
  virtual vellum::core::Ref<CreatureAttackFlavor> copy();
  // `o` as copy() would make it, written in place (its texts keep their storage).
  void copyOver(CreatureAttackFlavor& o) const;

  // The number under `key` (default `def` when the map, the key or its text is missing or
  // empty), taking the low or high end of a range "a-b".
  static double lowFloat(const DynamicHelper::Json& json, const std::string& key,
                         std::string_view def);
  static double highFloat(const DynamicHelper::Json& json, const std::string& key,
                          std::string_view def);
  // A flavour from a JSON object (none gives empty texts and zeros), ranges at their low
  // end unless `low` is false.
  static vellum::core::Ref<CreatureAttackFlavor> fromJSON(const DynamicHelper::Json& json,
                                                          bool low = true);
  // The per-level increments under "up" (low ends), or zeros; the flavour name is always
  // empty.
  static vellum::core::Ref<CreatureAttackFlavor> upFromJSON(const DynamicHelper::Json& json);
};

}  // namespace com::corvanta::vexil
