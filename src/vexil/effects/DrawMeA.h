#pragma once

#include "kite/math/KtPoint.h"
#include "vexil/effects/VEXILLightning.h"

namespace com::corvanta::vexil {

// Turns two battle points into a lightning bolt running from the first to the second: the
// shape sits at the top-left corner of their box and gets the points in its own coordinates.
// Both points are changed in place (and, at half size, the style's thickness).
class DrawMeA {
 public:
  DrawMeA() = delete;

  // useFilter is the bolt's UseDefaults; halfSize builds it at half resolution, shown twice as
  // big.
  static vellum::core::Ref<VEXILLightning> Lightning(
      const vellum::core::Ref<kite::math::KtPoint>& pointA,
      const vellum::core::Ref<kite::math::KtPoint>& pointB,
      const kite::addons::display::shapes::KtShapeLightning::Style& style, bool useFilter = true,
      bool halfSize = false);
};

}  // namespace com::corvanta::vexil
