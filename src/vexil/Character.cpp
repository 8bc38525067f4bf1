/*
 * Registers Character for reflection with a constructor and no fields by name.
 */
#include "vexil/Character.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Character, "com.corvanta.vexil.Character", vellum::core::Object) {
  c.constructor();
}
