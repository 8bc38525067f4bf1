#include "vexil/progress/AchievementStatData.h"

#include "vellum/core/Reflect.h"

// The element stays a C++ member: the evaluators read it, nothing reaches it by name.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::AchievementStatData,
                    "com.corvanta.vexil.AchievementStatData", vellum::core::Object) {
  using S = com::corvanta::vexil::AchievementStatData;
  c.constructor()
      .field("isFloat", &S::isFloat)
      .field("value_float", &S::value_float)
      .field("value_int", &S::value_int);
}
