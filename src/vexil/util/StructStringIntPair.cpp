/*
 * Copies a text-and-integer record by building an empty one and assigning both fields, so a
 * missing text stays missing.
 */
#include "vexil/util/StructStringIntPair.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

Ref<StructStringIntPair> StructStringIntPair::copy() {
  auto r = make<StructStringIntPair>();
  r->str = str;
  r->val = val;
  return r;
}

}  // namespace com::corvanta::vexil
