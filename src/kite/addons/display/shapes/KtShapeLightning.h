#pragma once

#include <cstdint>
#include <vector>

#include "kite/addons/display/shapes/KtShapeLine.h"
#include "kite/addons/display/shapes/LineSegment.h"
#include "vellum/core/Dynamic.h"

namespace kite::addons::display::shapes {

// A lightning bolt from A to B (local pixels): the line split by recursive midpoint
// displacement, each midpoint moved by the engine's random generator, until the displacement
// falls below the style's detail; the segments are then chained from A. The style record
// ("thickness", "color", "displacement", "detail", "halo_colors") is shared, not copied.
class KtShapeLightning : public KtShapeLine {
 public:
  using Style = vellum::core::Ref<vellum::core::DynamicMap>;

  // Halving stops here whatever the detail, so a detail of 0 or less still ends.
  static constexpr int32_t MAX_DEPTH = 16;

  void init(double x, double y, const vellum::core::Ref<kite::math::KtPoint>& a,
            const vellum::core::Ref<kite::math::KtPoint>& b, const Style& style,
            bool useDefaults = true);

  Style lightningStyle;
  std::vector<LineSegment> list_segs;
  std::vector<LineSegment> list_branch;
  double expandLeft = 0;
  double expandRight = 0;
  double expandUp = 0;
  double expandDown = 0;
  double magnitude = 0;

  virtual void calculate(double ax, double ay, double bx, double by, double displacement,
                         int32_t iteration);
  virtual void sortSegs(double startX, double startY);
  double getStrokeOffsetX() override;
  double getStrokeOffsetY() override;
  void fixBoundaries(double width, double height) override;
  // The segments as plain lines in the line style; the glow is the subclasses'.
  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
  virtual void redrawFilter() {}

  // A number of the style, or `fallback` when absent or not a number.
  static double styleNumber(const Style& style, const char* key, double fallback);
  // An ARGB colour held as an int (its bits) or a float.
  static uint32_t colorOf(const vellum::core::Dynamic& value);
};

}  // namespace kite::addons::display::shapes
