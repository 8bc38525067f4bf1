/*
 * Releases a parameter record's graphics and clears the link, so that a second destroy finds
 * nothing left to do.
 */
#include "vexil/creatures/EntityParams.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void EntityParams::destroy() {
  if (graphics) graphics->destroy();
  graphics = nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::EntityParams, "com.corvanta.vexil.EntityParams",
                    vellum::core::Object) {}
