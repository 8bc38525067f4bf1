/*
 * Builds attack flavors from plain values or from JSON whose numbers may be ranges. The JSON
 * readers share rangeFloat, which takes the low or the high end of a range, and fromJSON applies
 * one such choice to all the numbers of a flavor. upFromJSON reads the nested "up" record through
 * fromJSON but leaves the result without a name.
 */
#include "vexil/CreatureAttackFlavor.h"

#include "vellum/core/Num.h"
#include "vexil/Conventions.h"
#include "vexil/DynamicHelper.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Absent numbers become 0 and absent strings become empty, so the fields need no further check.
void CreatureAttackFlavor::init(std::optional<std::string> flavor_, std::optional<double> amount_,
                                std::optional<double> time_, std::optional<double> rate_,
                                std::optional<std::string> vs_type_, std::optional<double> amount2_,
                                std::optional<std::string> if_target_) {
  flavor = flavor_.value_or("");
  amount = amount_.value_or(0);
  amount2 = amount2_.value_or(0);
  time = time_.value_or(0);
  rate = rate_.value_or(0);
  vs_type = vs_type_.value_or("");
  if_target = if_target_.value_or("");
}

std::string CreatureAttackFlavor::toString() {
  return "{f=" + flavor + ",a=" + Conventions::print(amount) + ",t=" + Conventions::print(time) +
         ",r=" + Conventions::print(rate) + ",vs=" + vs_type + "}";
}

Ref<CreatureAttackFlavor> CreatureAttackFlavor::copy() {
  // Arguments follow init's order, with amount2 after vs_type; swapping amount, time or rate would
  // still compile.
  return make<CreatureAttackFlavor>(flavor, amount, time, rate, vs_type, amount2, if_target);
}

namespace {
double rangeFloat(const Dynamic& json, const std::string& key, std::string_view def, bool low) {
  // Null JSON and empty text both give the default. If getRangeVal finds no value, empty text goes
  // on to the conversion.
  if (json.isNull()) return vellum::core::Num::parseFloat(def);
  const std::string text = DynamicHelper::jsonVar(json, key, def);
  if (text.empty()) return vellum::core::Num::parseFloat(def);
  return DynamicHelper::toFloat(Dynamic(DynamicHelper::getRangeVal(text, low).value_or("")));
}
}  // namespace

double CreatureAttackFlavor::lowFloat(const Dynamic& json, const std::string& key,
                                      std::string_view def) {
  return rangeFloat(json, key, def, true);
}

double CreatureAttackFlavor::highFloat(const Dynamic& json, const std::string& key,
                                       std::string_view def) {
  return rangeFloat(json, key, def, false);
}

Ref<CreatureAttackFlavor> CreatureAttackFlavor::fromJSON(const Dynamic& json, bool low) {
  auto num = [&](const char* key) { return rangeFloat(json, key, "0.0", low); };
  const double amount = num("amount");
  const double amount2 = num("amount2");
  const double time = num("time");
  const double rate = num("rate");
  return make<CreatureAttackFlavor>(DynamicHelper::jsonVar(json, "flavor", ""), amount, time, rate,
                                    DynamicHelper::jsonVar(json, "vs_type", ""), amount2,
                                    DynamicHelper::jsonVar(json, "if_target", ""));
}

// The result is never null: JSON that is not a map, or has no "up", gives a flavor with all
// numbers zero.
Ref<CreatureAttackFlavor> CreatureAttackFlavor::upFromJSON(const Dynamic& json) {
  Ref<CreatureAttackFlavor> up;
  if (json.kind() == Dynamic::Kind::Map && json.asMap()->exists("up"))
    up = fromJSON(json.asMap()->get("up"), true);
  else
    up = make<CreatureAttackFlavor>();
  // Cleared even when the record names a flavor, so both branches return a nameless one.
  up->flavor.clear();
  return up;
}

}  // namespace com::corvanta::vexil
