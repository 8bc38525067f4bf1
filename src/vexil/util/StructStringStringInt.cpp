/*
 * Keeps two texts and an integer; as copy() goes back through init, a text set to missing after
 * building comes out empty in the copy, while toString() prints the fields as they stand.
 */
#include "vexil/util/StructStringStringInt.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void StructStringStringInt::init(std::optional<std::string> a_, std::optional<std::string> b_,
                                 int32_t x_) {
  a = a_.value_or("");
  b = b_.value_or("");
  x = x_;
}

Ref<StructStringStringInt> StructStringStringInt::copy() {
  return make<StructStringStringInt>(a, b, x);
}

std::string StructStringStringInt::toString() {
  return "{a:" + Conventions::print(a) + ", b:" + Conventions::print(b) +
         ", x:" + Conventions::print(x) + "}";
}

}  // namespace com::corvanta::vexil
