#pragma once

#include <cstdint>
#include <vector>

#include "vellum/geom/Matrix.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::render {

// Default largest distance, in target pixels, between a curve and its lines: fine enough
// that a circle of radius 3 loses under 1% of its area.
constexpr double DEFAULT_FLATNESS = 0.025;

// Straight-edged contours: what curves flatten to and what the rasteriser fills. A fill
// closes every contour; a stroke closes only those marked closed.
class FlatPath {
 public:
  struct Contour {
    uint32_t first = 0;
    uint32_t count = 0;
    bool closed = false;
  };

  void clear() {
    _points.clear();
    _contours.clear();
  }
  bool empty() const { return _points.empty(); }
  // Starts a contour at p; a contour that holds only its start point is replaced.
  void moveTo(geom::Point p);
  // Continues the current contour (starting one at p when there is none).
  void lineTo(geom::Point p);
  void close();

  const std::vector<geom::Point>& points() const { return _points; }
  const std::vector<Contour>& contours() const { return _contours; }
  // Bounds of every point; empty when there is none.
  geom::Rectangle bounds() const;
  void transform(const geom::Matrix& m);

 private:
  std::vector<geom::Point> _points;
  std::vector<Contour> _contours;
};

}  // namespace vellum::render
