/*
 * Holds the values of one status, finds its display name in the locale, and registers the class so
 * that its fields can be reached by name. Nothing here advances `curr_time`.
 */
#include "vexil/spells/StatusEffect.h"

#include "vellum/core/Reflect.h"
#include "vexil/data/OmniData.h"
#include "vexil/spells/Flavor.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/LexiconEx.h"

namespace com::corvanta::vexil {

void StatusEffect::init(double time_, double amount_, std::string type_, double curr_time_,
                        double amount2_) {
  time = time_;
  amount = amount_;
  type = std::move(type_);
  curr_time = curr_time_;
  amount2 = amount2_;
}

std::string StatusEffect::get_name() {
  if (OmniData::OMNI && OmniData::OMNI->LOCALE_DATA) {
    // The type is upper-cased for the key, so "chill" looks up "$FLAV_CHILL"; a missing or empty
    // text falls through to the raw type.
    auto text =
        OmniData::OMNI->LOCALE_DATA->get("$FLAV_" + Flavor::toUpperCase(type), std::nullopt, true);
    if (text && !text->empty()) return *text;
  }
  return type;
}

vellum::core::Ref<StatusEffect> StatusEffect::copy() {
  // The arguments follow the order of `init`, not that of the fields. The time already run is
  // copied too, so the copy does not start afresh.
  return vellum::core::make<StatusEffect>(time, amount, type, curr_time, amount2);
}

std::string StatusEffect::toString() {
  return "StatusEffect(" + type + "," + Conventions::print(amount) + "," +
         Conventions::print(time) + "," + Conventions::print(curr_time) + ")";
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::StatusEffect, "com.corvanta.vexil.StatusEffect",
                    vellum::core::Object) {
  using S = com::corvanta::vexil::StatusEffect;
  c.field("type", &S::type)
      .field("time", &S::time)
      .field("curr_time", &S::curr_time)
      .field("amount", &S::amount)
      .field("amount2", &S::amount2)
      .accessor("name", &S::get_name)
      .method("copy", &S::copy)
      .constructor();
}
