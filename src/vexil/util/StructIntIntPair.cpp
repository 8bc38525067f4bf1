/*
 * Both fields go back through init when a pair is copied, and the text form is built from their
 * values at the time.
 */
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void StructIntIntPair::init(int32_t x_, int32_t y_) {
  x = x_;
  y = y_;
}

Ref<StructIntIntPair> StructIntIntPair::copy() {
  return make<StructIntIntPair>(x, y);
}

std::string StructIntIntPair::toString() {
  return "{" + Conventions::print(x) + "," + Conventions::print(y) + "}";
}

}  // namespace com::corvanta::vexil
