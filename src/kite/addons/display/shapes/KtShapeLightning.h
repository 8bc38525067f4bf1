#pragma once

#include <cstdint>
#include <vector>

#include "kite/addons/display/shapes/KtShapeLine.h"
#include "kite/addons/display/shapes/LineSegment.h"
#include "vellum/core/Dynamic.h"
#include "vellum/filters/GlowFilter.h"

namespace kite::addons::display::shapes {

// A lightning bolt from A to B (canvas coordinates): the line split by recursive midpoint
// displacement, each midpoint moved by the engine's random generator (`KtG::random`, so a
// seeded generator gives the same bolt), until the displacement drops below the style's
// detail. The bolt is computed once, at construction; a redraw paints the stored segments on a
// canvas sized to them and lays glow halos over it. The style record ("thickness", "color",
// "displacement", "detail", "halo_colors") is shared, not copied; defaults are written into it.
class KtShapeLightning : public KtShapeLine {
 public:
  using Style = vellum::core::Ref<vellum::core::DynamicMap>;

  // The subdivision stops at this many segments whatever the detail, with one log line.
  static constexpr int32_t MAX_LEVELS = 12;

  // A style whose "detail" is not a positive finite number, or whose "displacement" is not a
  // finite number, is refused with an error naming the field: it would never stop halving.
  void init(double x, double y, const vellum::core::Ref<kite::math::KtPoint>& a,
            const vellum::core::Ref<kite::math::KtPoint>& b, const Style& style,
            bool useDefaults = true);

  Style lightningStyle;
  std::vector<LineSegment> list_segs;
  // How far the bolt reached past the shape's box at the last redraw (left and up as positive
  // distances, right and down as shapeWidth/shapeHeight less the maximum); kept otherwise.
  double expandLeft = 0;
  double expandRight = 0;
  double expandUp = 0;
  double expandDown = 0;

  virtual void addSegment(double ax, double ay, double bx, double by);
  // Chains the segments into path order from the start point: the list is replaced only when
  // the chain covers every segment (in practice a bolt of one segment); else it stays in the
  // order calculate made it.
  virtual void sortSegs(double startX, double startY);
  // Appends one bolt from start to end. iteration is passed on unchanged.
  virtual void calculate(double startX, double startY, double endX, double endY,
                         double displacement, int32_t iteration);
  // Marks the shape dirty; neither the bolt nor the drawn line style changes.
  virtual Style set_lightningStyle(const Style& value);
  // A new line style with the given one's seven fields.
  virtual LineStyle copyLineStyle(const LineStyle& lineStyle);
  // Glows in the halo colours (alpha 1, 0.85, 0.7, ...), each around the previous ones.
  virtual void redrawFilter();
  void update(double elapsed) override;
  // The matrix is not used.
  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
  // The arguments are not used: the hit box is the shape size, the offset the bolt's reach
  // past the top left plus half the margin.
  void fixBoundaries(double trueWidth, double trueHeight) override;
  // Twice the style's thickness.
  double get_strokeBuffer() override;
  double getStrokeOffsetX() override;
  double getStrokeOffsetY() override;

  // A number of the style, or `fallback` when absent or not a number.
  static double styleNumber(const Style& style, const char* key, double fallback);
  // The glows of a halo list, innermost first: alpha 1 − 0.15 × index, blur 3.
  static std::vector<vellum::core::Ref<vellum::filters::GlowFilter>> haloFilters(
      const vellum::core::Dynamic& colors);
  // A halo colour held as an int (its bits) or a float.
  static uint32_t haloColorOf(const vellum::core::Dynamic& value);

 private:
  void subdivide(double ax, double ay, double bx, double by, double displacement,
                 int32_t iteration, int32_t level);
  bool _capped = false;
};

}  // namespace kite::addons::display::shapes
