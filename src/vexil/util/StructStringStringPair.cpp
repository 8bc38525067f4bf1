/*
 * Pairs two texts, with init as the one place that turns missing into empty; later assignments to
 * the fields are not checked, and toString() prints what they hold then.
 */
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void StructStringStringPair::init(std::optional<std::string> a_, std::optional<std::string> b_) {
  a = a_.value_or("");
  b = b_.value_or("");
}

Ref<StructStringStringPair> StructStringStringPair::copy() {
  return make<StructStringStringPair>(a, b);
}

std::string StructStringStringPair::toString() {
  return "{" + Conventions::print(a) + ":" + Conventions::print(b) + "}";
}

}  // namespace com::corvanta::vexil
