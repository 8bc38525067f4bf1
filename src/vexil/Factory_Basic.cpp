/*
 * Supplies the empty last step of the factories' clean-up chain and registers the class for
 * reflection.
 */
#include "vexil/Factory_Basic.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void Factory_Basic::clean() {}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Basic, "com.corvanta.vexil.Factory_Basic",
                    vellum::core::Object) {
  c.constructor();
}
