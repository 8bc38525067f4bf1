/*
 * Has an empty init, so the locale service stays null until start-up code assigns it.
 */
#include "vexil/OmniData.h"

#include "vellum/core/Reflect.h"
#include "vexil/LexiconEx.h"

namespace com::corvanta::vexil {

void OmniData::init() {}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::OmniData, "com.corvanta.vexil.OmniData",
                    vellum::core::Object) {
  c.constructor();
}
