#pragma once

#include <string>

#include "kite/util/IKtPooled.h"
#include "kite/util/KtPool.h"
#include "vellum/core/Object.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Point.h"

namespace kite::math {

class KtRect;

// The engine's mutable 2D point, recycled through a pool. A weak point (from weak())
// returns to the pool as soon as an operation that releases its argument has read it, so
// the caller of such an operation does not put it back. Every change of the point's own
// coordinates goes through set_x/set_y, so subclasses see each one.
class KtPoint : public vellum::core::Object, public kite::util::IKtPooled {
  VELLUM_CLASS(KtPoint)

 public:
  static vellum::core::Ref<KtPoint> get(double x = 0, double y = 0);
  static vellum::core::Ref<KtPoint> weak(double x = 0, double y = 0);
  static kite::util::IKtPool& get_pool();
  static kite::util::KtPool<KtPoint>& _pool();

  void init(double x = 0, double y = 0);

  double x = 0;
  double y = 0;
  bool _weak = false;
  bool _inPool = false;

  void put() override;
  virtual void putWeak();
  virtual KtPoint& set(double x = 0, double y = 0);
  virtual KtPoint& add(double x = 0, double y = 0);
  virtual KtPoint& addPoint(const vellum::core::Ref<KtPoint>& point);
  virtual KtPoint& subtract(double x = 0, double y = 0);
  virtual KtPoint& subtractPoint(const vellum::core::Ref<KtPoint>& point);
  virtual KtPoint& scale(double k);
  virtual KtPoint& copyFrom(const vellum::core::Ref<KtPoint>& point);
  // With no destination, a new point from the pool. The destination is not released.
  virtual vellum::core::Ref<KtPoint> copyTo(vellum::core::Ref<KtPoint> point = nullptr);
  virtual KtPoint& copyFromFlash(const vellum::geom::Point& flashPoint);
  virtual vellum::geom::Point copyToFlash() const;
  virtual vellum::geom::Point& copyToFlash(vellum::geom::Point& flashPoint) const;
  virtual vellum::geom::Point& addToFlash(vellum::geom::Point& flashPoint) const;
  virtual vellum::geom::Point& subtractFromFlash(vellum::geom::Point& flashPoint) const;
  virtual bool inCoords(double x, double y, double width, double height) const;
  // The rectangle is not released.
  virtual bool inRect(const vellum::core::Ref<KtRect>& rect) const;
  virtual double distanceTo(const vellum::core::Ref<KtPoint>& point) const;
  virtual KtPoint& floor();
  virtual KtPoint& ceil();
  virtual KtPoint& round();
  // About the pivot by an angle in degrees, with the engine's fast sine and cosine.
  virtual KtPoint& rotate(const vellum::core::Ref<KtPoint>& pivot, double angle);
  // Degrees from this point to the other: 0 up, 90 right; exact at multiples of 45.
  virtual double angleBetween(const vellum::core::Ref<KtPoint>& point) const;
  // Within 1e-7 on both axes.
  virtual bool equals(const vellum::core::Ref<KtPoint>& point) const;
  void destroy() override {}
  virtual KtPoint& transform(const vellum::geom::Matrix& matrix);
  virtual double set_x(double value);
  virtual double set_y(double value);

  // "(x: 1.235 | y: 2)"
  std::string toString() override;
};

}  // namespace kite::math
