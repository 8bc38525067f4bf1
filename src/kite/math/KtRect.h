#pragma once

#include <string>

#include "kite/util/IKtPooled.h"
#include "kite/util/KtPool.h"
#include "vellum/core/Object.h"
#include "vellum/geom/Rectangle.h"

namespace kite::math {

class KtPoint;

// The engine's axis-aligned rectangle, recycled through a pool like KtPoint: an operation
// that receives a rectangle or point argument releases it (putWeak) after reading it, so a
// weak temporary goes back to its pool by itself. Width and height are never clamped.
class KtRect : public vellum::core::Object, public kite::util::IKtPooled {
  VELLUM_CLASS(KtRect)

 public:
  static vellum::core::Ref<KtRect> get(double x = 0, double y = 0, double width = 0,
                                       double height = 0);
  static vellum::core::Ref<KtRect> weak(double x = 0, double y = 0, double width = 0,
                                        double height = 0);
  static kite::util::IKtPool& get_pool();
  static kite::util::KtPool<KtRect>& _pool();

  void init(double x = 0, double y = 0, double width = 0, double height = 0);

  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool _weak = false;
  bool _inPool = false;

  void put() override;
  virtual void putWeak();
  virtual KtRect& setSize(double width, double height);
  virtual KtRect& setPosition(double x, double y);
  virtual KtRect& set(double x = 0, double y = 0, double width = 0, double height = 0);
  virtual KtRect& copyFrom(const vellum::core::Ref<KtRect>& rect);
  // Returns the target even when releasing it has put it back into the pool.
  virtual vellum::core::Ref<KtRect> copyTo(const vellum::core::Ref<KtRect>& rect);
  virtual KtRect& copyFromFlash(const vellum::geom::Rectangle& flashRect);
  virtual vellum::geom::Rectangle copyToFlash() const;
  virtual vellum::geom::Rectangle& copyToFlash(vellum::geom::Rectangle& flashRect) const;
  // Strict: rectangles that share only an edge do not overlap.
  virtual bool overlaps(const vellum::core::Ref<KtRect>& rect) const;
  // All four edges inside.
  virtual bool containsPoint(const vellum::core::Ref<KtPoint>& point) const;
  // The bounds of both (`union` in the engine's other languages; a keyword here).
  virtual KtRect& unionWith(const vellum::core::Ref<KtRect>& rect);
  virtual KtRect& floor();
  virtual KtRect& ceil();
  virtual KtRect& round();
  virtual KtRect& fromTwoPoints(const vellum::core::Ref<KtPoint>& point1,
                                const vellum::core::Ref<KtPoint>& point2);
  virtual KtRect& unionWithPoint(const vellum::core::Ref<KtPoint>& point);
  virtual KtRect& offset(double dx, double dy);
  void destroy() override {}
  // Within 1e-7 on all four values.
  virtual bool equals(const vellum::core::Ref<KtRect>& rect) const;
  // The overlap in a new rectangle from the pool (0, 0, 0, 0 when none).
  virtual vellum::core::Ref<KtRect> intersection(const vellum::core::Ref<KtRect>& rect) const;

  virtual double get_left() const { return x; }
  virtual double set_left(double value);
  virtual double get_right() const { return x + width; }
  virtual double set_right(double value);
  virtual double get_top() const { return y; }
  virtual double set_top(double value);
  virtual double get_bottom() const { return y + height; }
  virtual double set_bottom(double value);
  virtual bool get_isEmpty() const { return width == 0 || height == 0; }

  // "(x: 1 | y: 2.5 | w: 3 | h: 0.123)"
  std::string toString() override;
};

}  // namespace kite::math
