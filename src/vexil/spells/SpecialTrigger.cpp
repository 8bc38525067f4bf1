/*
 * Tests whether a battle event meets one condition. fromJSON reads the event name, the threshold
 * and the comparison; check rejects a foreign event first and compares the value after that.
 */
#include "vexil/spells/SpecialTrigger.h"

#include "vexil/spells/SpecialAbility.h"
#include "vexil/enums/Comparer.h"

namespace com::corvanta::vexil {

using enums::Comparer;

bool SpecialTrigger::check(const std::string& event, double value) {
  if (event != trigger) return false;
  return Comparer::compareFloat(value, amount, comparison);
}

vellum::core::Ref<SpecialTrigger> SpecialTrigger::fromJSON(const Json& object) {
  auto t = vellum::core::make<SpecialTrigger>();
  t->trigger = SpecialAbility::text(object, "trigger", "").value_or("");
  t->amount = SpecialAbility::number(object, "amount", "0.0");
  const auto up = SpecialAbility::signedAmount(object, "amount_up", "+0.0");
  t->amountUp = up.amount;
  t->amountUpOperator = up.op;
  // Without a "comparison" text the event name alone decides.
  t->comparison = Comparer::fromString(SpecialAbility::text(object, "comparison", "always_true"));
  return t;
}

}  // namespace com::corvanta::vexil
