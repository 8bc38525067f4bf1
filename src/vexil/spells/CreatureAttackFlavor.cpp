/*
 * Builds, copies and prints single attack flavours and reads them from JSON. Each number read from
 * JSON goes through rangeFloat, which picks one end of a range text before parsing it. fromJSON
 * hands the same choice of end to all four numbers, so one call gives either the low or the high
 * version of a flavour. upFromJSON runs fromJSON again on a nested object.
 */
#include "vexil/spells/CreatureAttackFlavor.h"

#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/DynamicHelper.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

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
  // The arguments follow the order of init, with amount2 sixth. A swap among the numbers would
  // still compile and fill the wrong fields.
  return make<CreatureAttackFlavor>(flavor, amount, time, rate, vs_type, amount2, if_target);
}

void CreatureAttackFlavor::copyOver(CreatureAttackFlavor& o) const {
  if (&o == this) return;
  o.flavor = flavor;
  o.amount = amount;
  o.amount2 = amount2;
  o.time = time;
  o.rate = rate;
  o.vs_type = vs_type;
  o.if_target = if_target;
}

namespace {
using Json = DynamicHelper::Json;

double rangeFloat(const Json& json, const std::string& key, std::string_view def, bool low) {
  if (json.is_null()) return vellum::core::Num::parseFloat(def);
  const std::string text = DynamicHelper::jsonVar(json, key, def).value_or("");
  // An empty text under a present key counts as missing, so it gives the default.
  if (text.empty()) return vellum::core::Num::parseFloat(def);
  // The end of the range is picked while the value is still text: "3-5" gives 3 when `low` is true
  // and 5 when it is false. The conversion to a number comes last.
  return DynamicHelper::toFloat(DynamicHelper::getRangeVal(text, low));
}

std::string textOf(const Json& json, const char* key) {
  return DynamicHelper::jsonVar(json, key, "").value_or("");
}
}  // namespace

double CreatureAttackFlavor::lowFloat(const Json& json, const std::string& key,
                                      std::string_view def) {
  return rangeFloat(json, key, def, true);
}

double CreatureAttackFlavor::highFloat(const Json& json, const std::string& key,
                                       std::string_view def) {
  return rangeFloat(json, key, def, false);
}

Ref<CreatureAttackFlavor> CreatureAttackFlavor::fromJSON(const Json& json, bool low) {
  auto num = [&](const char* key) { return rangeFloat(json, key, "0.0", low); };
  const double amount = num("amount");
  const double amount2 = num("amount2");
  const double time = num("time");
  const double rate = num("rate");
  return make<CreatureAttackFlavor>(textOf(json, "flavor"), amount, time, rate,
                                    textOf(json, "vs_type"), amount2, textOf(json, "if_target"));
}

Ref<CreatureAttackFlavor> CreatureAttackFlavor::upFromJSON(const Json& json) {
  Ref<CreatureAttackFlavor> up;
  // Anything but an object holding "up" ends in the zero block, so callers get a usable flavour
  // even when a creature has no increments.
  if (json.is_object() && json.contains("up"))
    up = fromJSON(json["up"], true);
  else
    up = make<CreatureAttackFlavor>();
  // The name is cleared after the read because the nested object may carry its own: {"up":
  // {"flavor": "burn", "amount": "2"}} gives amount 2 and an empty name. Its vs_type and if_target
  // stay.
  up->flavor.clear();
  return up;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::CreatureAttackFlavor,
                    "com.corvanta.vexil.CreatureAttackFlavor", vellum::core::Object) {
  using F = com::corvanta::vexil::CreatureAttackFlavor;
  // The quoted names are the keys for access by name, so they must stay in step with the members
  // they stand for.
  c.field("flavor", &F::flavor)
      .field("amount", &F::amount)
      .field("amount2", &F::amount2)
      .field("time", &F::time)
      .field("rate", &F::rate)
      .field("vs_type", &F::vs_type)
      .field("if_target", &F::if_target)
      .method("copy", &F::copy)
      .constructor();
}
