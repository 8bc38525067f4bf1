/*
 * Accumulates elapsed time and reports each period that runs out.
 */
#include "vexil/util/EggTimer.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

VELLUM_DEFINE_CLASS(EggTimer, "com.corvanta.vexil.EggTimer", vellum::core::Object) {
  c.field("active", &EggTimer::active)
      .field("maxTime", &EggTimer::maxTime)
      .field("currTime", &EggTimer::currTime);
}

void EggTimer::init(double maxTime_) {
  active = true;
  maxTime = maxTime_;
  currTime = 0;
}

void EggTimer::reset() {
  currTime = 0;
}

bool EggTimer::tick(double elapsed) {
  currTime = elapsed + currTime;
  if (currTime > maxTime) {
    // With maxTime 2, a tick of 5 from zero leaves 3, so the next tick expires again even if no
    // time is added.
    currTime -= maxTime;
    return true;
  }
  return false;
}

}  // namespace com::corvanta::vexil
