#pragma once

#include <cstdint>
#include <vector>

#include "vellum/geom/Matrix.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/render/FlatPath.h"

namespace vellum::render {

// A vector path in drawing coordinates: subpaths of lines, quadratic and cubic curves, plus
// the platform's shapes. The pen starts at (0, 0); drawing with no open subpath starts one
// at the pen. Fills close every subpath; strokes leave open the subpaths not closed.
class Path {
 public:
  enum class Verb : uint8_t { MOVE, LINE, QUAD, CUBIC, CLOSE };

  void clear();
  bool empty() const { return _verbs.empty(); }

  void moveTo(double x, double y);
  void lineTo(double x, double y);
  // Quadratic Bézier through control (cx, cy) to the anchor (ax, ay).
  void curveTo(double cx, double cy, double ax, double ay);
  void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay);
  // Closes the open subpath; the pen returns to its start.
  void close();

  // Closed shapes; each is a subpath of its own and leaves the pen at its start.
  void addRect(double x, double y, double w, double h);
  // Corners are quarter ellipses ellipseWidth × ellipseHeight (each at most the side);
  // a NaN ellipseHeight takes ellipseWidth.
  void addRoundRect(double x, double y, double w, double h, double ellipseWidth,
                    double ellipseHeight);
  void addCircle(double cx, double cy, double radius);
  // The ellipse inscribed in the box (x, y, w, h).
  void addEllipse(double x, double y, double w, double h);

  // Appends the path to `out` mapped through `m`, curves cut into lines that stay within
  // `tolerance` of the curve in the mapped space, so the detail follows the transform.
  void flatten(const geom::Matrix& m, double tolerance, FlatPath& out) const;

  // Bounds of every point and control point; empty when the path is empty.
  geom::Rectangle controlBounds() const;
  geom::Point pen() const { return _pen; }
  const std::vector<Verb>& verbs() const { return _verbs; }
  const std::vector<geom::Point>& points() const { return _points; }

 private:
  void ensureOpen();
  // Elliptical arc around (cx, cy) from angle a0, sweeping `sweep` radians, as cubics.
  void arcTo(double cx, double cy, double rx, double ry, double a0, double sweep);

  std::vector<Verb> _verbs;
  std::vector<geom::Point> _points;
  geom::Point _pen;
  geom::Point _start;
  bool _open = false;
};

}  // namespace vellum::render
