/*
 * Takes apart and prints a living actor's parameters, destroying the stat block they own but
 * merely letting go of the type list, which others may still hold.
 */
#include "vexil/creatures/CreatureParams.h"

#include "vellum/core/Reflect.h"

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

void CreatureParams::destroy() {
  EntityParams::destroy();
  if (stats) stats->destroy();
  stats = nullptr;
  list_types = nullptr;
}

std::string CreatureParams::toString() {
  return "CreatureParams{" + Conventions::print(name) + "}";
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::CreatureParams, "com.corvanta.vexil.CreatureParams",
                    com::corvanta::vexil::EntityParams) {}
