/*
 * Adds a third text to the pair: init leaves the first two to the base, and copy() returns the
 * whole triple under the base's pointer type, so code that holds a pair still copies all three
 * texts.
 */
#include "vexil/util/StructStringStringString.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void StructStringStringString::init(std::optional<std::string> a_, std::optional<std::string> b_,
                                    std::optional<std::string> c_) {
  StructStringStringPair::init(std::move(a_), std::move(b_));
  c = c_.value_or("");
}

Ref<StructStringStringPair> StructStringStringString::copy() {
  auto r = make<StructStringStringString>();
  r->a = a;
  r->b = b;
  r->c = c;
  return r;
}

std::string StructStringStringString::toString() {
  return "{" + Conventions::print(a) + ":" + Conventions::print(b) + ":" + Conventions::print(c) +
         "}";
}

}  // namespace com::corvanta::vexil
