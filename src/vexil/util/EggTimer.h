#pragma once

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// A repeating countdown advanced by its owner: each tick adds time and tells whether a period
// ran out, keeping the surplus (at most one expiry per tick).
class EggTimer : public vellum::core::Object {
  VELLUM_CLASS(EggTimer)
 public:
  void init(double maxTime);

  virtual void reset();
  // True when the accumulated time went strictly above the period; the period is then taken
  // off. A time exactly equal to the period does not yet expire.
  virtual bool tick(double elapsed);

  // The owner's switch; the timer itself never reads it.
  bool active = true;
  double maxTime = 0;
  double currTime = 0;
};

}  // namespace com::corvanta::vexil
