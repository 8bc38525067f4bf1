#pragma once

#include <optional>
#include <string>

#include "vexil/spells/SpecialAbility.h"

namespace com::corvanta::vexil {

// Changes one stat of the wearer by a signed amount ("stat", "amount"); the character's stat
// computation applies it.
class SpecialStat : public SpecialAbility {
 public:
  void init();

  std::optional<std::string> stat;
  double amount = 0;
  int32_t op = 0;  // the Operator; "operator" is a keyword here

  // The value combined with the amount by the operator.
  virtual double apply(double value);

  static vellum::core::Ref<SpecialStat> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
