#include "vexil/data/HandState.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(com::corvanta::vexil::HandState, "com.corvanta.vexil.HandState",
                    vellum::core::Object) {
  c.constructor();
}
