/*
 * Holds a stat name with an amount and an operator, and applies the pair to a number. apply does
 * not look at the stat name, so the caller must match it first.
 */
#include "vexil/spells/SpecialStat.h"

#include "vexil/enums/Operator.h"
#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

void SpecialStat::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::STAT;
  stat.reset();
  amount = 0;
  op = enums::Operator::ADD;
}

double SpecialStat::apply(double value) { return enums::Operator::doMath(value, amount, op); }

vellum::core::Ref<SpecialStat> SpecialStat::fromJSON(const Json& object) {
  auto special = vellum::core::make<SpecialStat>();
  // The sign is split off into the operator, so amount and op must be stored together.
  const auto signedAmount = SpecialAbility::signedAmount(object, "amount", "+0.0");
  special->stat = text(object, "stat", "");
  special->amount = signedAmount.amount;
  special->op = signedAmount.op;
  return special;
}

}  // namespace com::corvanta::vexil
