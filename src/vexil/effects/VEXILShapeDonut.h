#pragma once

#include <cstdint>
#include <vector>

#include "kite/addons/display/shapes/KtShapeDonut.h"
#include "kite/math/KtPoint.h"

namespace com::corvanta::vexil {

// The battle map's range ring, composed of sprites: only the south-east quarter of the ring is
// rasterised (into quadSE's bitmap, the ring's centre at its top-left corner); the other three
// quadrants show that graphic mirrored, and each circle's outline is four quarters of a cached
// outline image chosen by size and stroke class, scaled, tinted and faded. The ring sprite
// itself is only their container: its position is the bounding square's corner. Set x and y
// after building it: the layout needs the drawn sprites' sizes.
class VEXILShapeDonut : public kite::addons::display::shapes::KtShapeDonut {
 public:
  using Sprite = vellum::core::Ref<kite::KtSprite>;
  using Points = std::vector<vellum::core::Ref<kite::math::KtPoint>>;

  // Where the outline images live, "<size>_<stroke class>.png"; the same in every art style.
  static constexpr const char* BORDER_FOLDER = "assets/gfx/_hd/ui/circle/";

  void init(double x, double y, double radiusOut, double radiusIn, const LineStyle& lineStyle,
            uint32_t fillColor, double detail = 0.5);

  Sprite quadNW, quadNE, quadSW, quadSE;
  Sprite innerBorderNW, innerBorderNE, innerBorderSW, innerBorderSE;
  Sprite outerBorderNW, outerBorderNE, outerBorderSW, outerBorderSE;
  // Arc resolution: a quarter arc has truncate(detail x 36) points.
  double detail = 0.5;
  int32_t borderOff = 0;
  bool first = true;

  void destroy() override;
  void draw() override;
  double set_x(double value) override;
  double set_y(double value) override;
  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
  void redrawShape() override;
  // The base's, on the quarter's canvas: the ring itself has none.
  void fixBoundaries(double trueWidth, double trueHeight) override;
  virtual void drawWedge(Points& inner, Points& outer);
  virtual void loadBorderSprite(const Sprite& sprite, int32_t strokeWidth, double radius);
  // a's points, then b's reversed (b itself is left reversed).
  virtual Points getQuadrant(const Points& a, Points& b);
  // From east (r, 0) to south (0, r), both included.
  virtual Points getArcPoints(int32_t count, double radius);

  // The even stroke width of a thickness: truncate, 0 below 1, odd raised by one.
  static int32_t strokeWidthOf(double thickness);
  // The outline image's side for a diameter: 16, else the least power of two from 32 to 1024
  // that holds it (1024 above 512).
  static int32_t borderImageSize(double diameter);
  // A thickness above 0 and a colour that is not fully transparent.
  static bool outlineShows(const LineStyle& style);

 protected:
  void newShapeBitmap() override;
  std::vector<Sprite*> allSprites();
};

}  // namespace com::corvanta::vexil
