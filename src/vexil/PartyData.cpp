#include "vexil/PartyData.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(com::corvanta::vexil::PartyData, "com.corvanta.vexil.PartyData", vellum::core::Object) {
  c.constructor();
}
