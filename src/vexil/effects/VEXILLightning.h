#pragma once

#include <cstdint>
#include <vector>

#include "kite/addons/display/shapes/KtShapeLightning.h"

namespace com::corvanta::vexil {

// The battle's lightning bolt: the engine's bolt, its glow drawn as a stack of wide translucent
// strokes in the halo colours (widest first) under a white core instead of a blur filter. At
// high battle speeds it asks for fewer segments and halo passes. Its margin is four times the
// engine's, to hold the widest halo stroke. The caller's style and halo list are not changed.
// The bolt is the one of the 600-row design: a style's "scale" (the field's art scale, 1 when
// absent) multiplies its thickness, displacement and detail, so a larger window draws the same
// bolt larger, from the same draws of the battle's random source.
class VEXILLightning : public kite::addons::display::shapes::KtShapeLightning {
 public:
  static constexpr double REFERENCE_HEIGHT = 540;
  static constexpr double DESIGN_HEIGHT = 600;
  static constexpr double MIN_DETAIL = 2;
  // The engine's displacement for a style without one.
  static constexpr double DEFAULT_DISPLACEMENT = 25;

  void init(double x, double y, const vellum::core::Ref<kite::math::KtPoint>& a,
            const vellum::core::Ref<kite::math::KtPoint>& b, const Style& style,
            bool useDefaults = true);

  double get_strokeBuffer() override;
  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
  void redrawFilter() override;

  // The speed factor for the current game speed, at the design's height.
  static double speedFactor();
  // The stroke passes over the segments, in drawing order: the halo colours last first, each
  // at the pass alpha and a width stepping down from 4 x thickness, then the white core (a
  // halo colour equal to it draws like it).
  struct Pass {
    uint32_t color;
    double thickness;
  };
  static std::vector<Pass> passes(const std::vector<uint32_t>& haloColors, double thickness);
};

}  // namespace com::corvanta::vexil
