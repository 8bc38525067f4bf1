/*
 * Builds, copies and prints a text with a number; a missing text is kept as missing and not turned
 * into the empty text, in copies too.
 */
#include "vexil/util/StructStringNumPair.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void StructStringNumPair::init(std::optional<std::string> str_, double num_) {
  str = std::move(str_);
  num = num_;
}

Ref<StructStringNumPair> StructStringNumPair::copy() {
  return make<StructStringNumPair>(str, num);
}

std::string StructStringNumPair::toString() {
  return "(" + Conventions::print(str) + "," + Conventions::print(num) + ")";
}

}  // namespace com::corvanta::vexil
