#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"
#include "vexil/util/DynamicHelper.h"

namespace com::corvanta::vexil {

// One condition of a trigger hit: the battle event it reacts to ("trigger", compared exactly)
// and how the event's value compares with "amount" ("comparison", default always true).
class SpecialTrigger : public vellum::core::Object {
 public:
  using Json = DynamicHelper::Json;

  std::string trigger;
  double amount = 0;
  // "amount_up" split at its sign; kept, nothing reads it.
  double amountUp = 0;
  int32_t amountUpOperator = 0;
  int32_t comparison = 6;  // a Comparer code

  // Whether the event is this trigger's and its value passes: value <comparison> amount.
  virtual bool check(const std::string& event, double value = 0);

  static vellum::core::Ref<SpecialTrigger> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
