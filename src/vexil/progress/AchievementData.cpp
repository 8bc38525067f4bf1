/*
 * Binds the achievement record's fields to string names in the reflection layer, so the banner can
 * read id, title and desc through a plain object reference.
 */
#include "vexil/progress/AchievementData.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(com::corvanta::vexil::AchievementData, "com.corvanta.vexil.AchievementData",
                    vellum::core::Object) {
  using R = com::corvanta::vexil::AchievementData;
  c.constructor()
      .field("id", &R::id)
      .field("stat", &R::stat)
      .field("min", &R::min)
      .field("max", &R::max)
      .field("value", &R::value)
      .field("title", &R::title)
      .field("desc", &R::desc)
      .field("diff", &R::diff)
      .field("achieved", &R::achieved)
      .field("sort", &R::sort);
}
