#pragma once

#include <cstdint>
#include <vector>

#include "vellum/render/FillRule.h"
#include "vellum/render/FlatPath.h"
#include "vellum/render/PixelBox.h"

namespace vellum::render {

// Anti-aliased polygon scan conversion by exact area coverage. Pixel (i, j) is the square
// [i, i + 1] × [j, j + 1], so edges on whole coordinates give exact pixels. Each edge adds,
// per pixel cell it crosses, its signed height (`cover`) and the signed area it leaves to
// its left within the cell (`area`); sweeping a row left to right, the running sum of
// covers gives the winding of the cells between, and a cell's own coverage is that sum
// plus its cover minus its area. The fill rule then folds the winding into 0..1.
class CoverageRasterizer {
 public:
  // A run of pixels of one row: `covers` holds one coverage per pixel, or is null when
  // every pixel has `cover`.
  struct Span {
    int32_t x = 0;
    int32_t len = 0;
    const uint8_t* covers = nullptr;
    uint8_t cover = 0;
  };
  // Receives the spans of each row that has any, top to bottom, left to right.
  class SpanSink {
   public:
    virtual ~SpanSink() = default;
    virtual void row(int32_t y, const Span* spans, int32_t count) = 0;
  };

  // Forgets all edges; only pixels inside `clip` will be produced.
  void reset(const PixelBox& clip);
  // One directed edge. Non-finite coordinates are ignored.
  void addLine(double x0, double y0, double x1, double y1);
  // Every contour as a closed polygon.
  void addPath(const FlatPath& path);
  // Emits the coverage, scaled by `alpha` (0..1) into 0..255, then forgets the edges.
  void sweep(FillRule rule, double alpha, SpanSink& sink);

 private:
  struct Cell {
    int32_t x;
    float cover;
    float area;
    int32_t next;
  };

  void clippedLine(double x0, double y0, double x1, double y1);
  void rowLine(int32_t row, double xa, double ya, double xb, double yb, double dir);
  void addCell(int32_t x, int32_t row, double cover, double area);

  PixelBox _clip;
  std::vector<Cell> _cells;
  std::vector<int32_t> _rowHeads;  // first cell of each clip row, -1 when none
  int32_t _minRow = 0;
  int32_t _maxRow = -1;
  int32_t _lastX = INT32_MIN;
  int32_t _lastRow = -1;
  // Scratch of the sweep, kept between draws.
  std::vector<Cell> _rowCells;
  std::vector<Span> _spans;
  std::vector<uint8_t> _covers;
};

}  // namespace vellum::render
