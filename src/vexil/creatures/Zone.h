#pragma once

#include <optional>
#include <string>

#include "kite/KtObject.h"
#include "vexil/creatures/qtree/AABB.h"

namespace com::corvanta::vexil {

class VEXILEntitySprite;

// An area on the battle map (an attack's reach, a hit or splash area, a range preview): a shape
// ("circle", "double_circle", "donut", "square", "point"; any other is never hit), a centre, an
// outer reach and an optional hole. Its position is the bounding square's corner and follows the
// centre both ways; `bounds` is the box the battle's quad tree is asked with. It may follow an
// owner sprite and take reach and shape from it. Make it with make<Zone>: the base's
// initialisation sets the position through the zone's own setters.
//
// The tests compare squared values and allocate nothing. Two rules are kept as the battle
// tunes them: circles collide when the squared distance is below the SUM OF THE SQUARED radii
// (not the square of their sum), and the point rule holds only when both axes differ by more
// than 1e-7.
class Zone : public kite::KtObject {
 public:
  using Owner = vellum::core::Ref<VEXILEntitySprite>;

  void init(const Owner& owner = nullptr);
  static vellum::core::Ref<Zone> make(const std::string& shape, double x, double y, double r);

  double centerX = 0;
  double centerY = 0;
  double radius = 0;
  double radius2 = 0;
  double min_radius = 0;
  double min_radius2 = 0;
  Owner ptr_owner;
  std::optional<std::string> shape;
  vellum::core::Ref<qtree::AABB> bounds;

  virtual vellum::core::Ref<Zone> copy();
  void destroy() override;
  // Takes reach, hole and shape from the owner (a defender with a hero and class, an enemy, a
  // projectile), then its centre from the owner's location; the hole is reset first.
  virtual void refreshValuesFromOwner();
  virtual Owner set_ptr_owner(const Owner& owner);
  virtual bool testCollisionVsPointXY(double X, double Y, bool withHole = false) const;
  virtual bool testCollisionVsPoint(
      const Zone& point, bool withHole = false,
      const std::optional<std::string>& shapeOverride = std::nullopt) const;
  // Whether the point's centre lies in this zone's hole.
  virtual bool testCollisionVsPoint_Inner(const Zone& point) const;
  // Whether the two zones overlap; the same answer either way round.
  virtual bool testCollision(const Zone& other) const;
  virtual double set_radius(double value);
  virtual double set_min_radius(double value);
  virtual double set_centerX(double value);
  virtual double set_centerY(double value);
  double set_x(double value) override;
  double set_y(double value) override;

  // Point primitives.
  static bool _collide_circlePoint_sub(double cx, double cy, double r2, double px, double py);
  static bool _collide_squarePoint_sub(double px, double py, double cx, double cy, double half);
  static bool _collide_circlePointXY(const Zone& circle, double X, double Y);
  static bool _collide_circlePoint(const Zone& circle, const Zone& point);
  static bool _collide_squarePointXY(const Zone& square, double X, double Y);
  static bool _collide_squarePoint(const Zone& square, const Zone& point);
  static bool _collide_pointDonutXY(const Zone& donut, double X, double Y);
  static bool _collide_pointDonut(const Zone& point, const Zone& donut);
  static bool _collide_pointSquareHoleXY(const Zone& square, double X, double Y);
  static bool _collide_pointSquareHole(const Zone& point, const Zone& square);
  static bool _collide_pointPointXY(double x1, double y1, double x2, double y2);
  static bool _collide_pointPoint(const Zone& a, const Zone& b);
  // Pair routines.
  static bool _collide_circleCircle(const Zone& a, const Zone& b);
  static bool _collide_circleSquare(const Zone& circle, const Zone& square);
  static bool _collide_circleDonut(const Zone& circle, const Zone& donut);
  static bool _collide_squareSquare(const Zone& a, const Zone& b);
  static bool _collide_squareDonut(const Zone& square, const Zone& donut);
  static bool _collide_donutDonut(const Zone& a, const Zone& b);

 protected:
  bool _dirtyCenter = false;
  bool _dirtyLoc = false;

 private:
  // The shape as a small code, so the tests compare no strings twice.
  enum class Kind { NONE, CIRCLE, DOUBLE_CIRCLE, DONUT, SQUARE, POINT };
  static Kind kindOf(const std::optional<std::string>& shape);
};

}  // namespace com::corvanta::vexil
