#pragma once

#include <cstdint>
#include <vector>

#include <span>

#include "vellum/display/BitmapData.h"
#include "vellum/display/Blend.h"
#include "vellum/display/BlendMode.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/render/CoverageRasterizer.h"
#include "vellum/render/FillRule.h"
#include "vellum/render/FlatPath.h"
#include "vellum/render/Paint.h"
#include "vellum/render/Path.h"
#include "vellum/render/PixelBox.h"
#include "vellum/render/SpanPainter.h"
#include "vellum/render/StrokeExpander.h"
#include "vellum/render/StrokeStyle.h"
#include "vellum/render/TriangleCulling.h"

namespace vellum::render {

// Draws vector paths and triangle meshes into a straight-ARGB BitmapData: what a replay of
// a Graphics command list calls. Coordinates go through `matrix` into target pixels; only
// pixels inside the clip are written; every draw is weighted by `alpha`, its colours pass
// the colour transform and its coverage runs are blended by the blend mode through the
// shared Blend spans. Scratch buffers are kept, so a canvas reused frame after frame does
// not allocate once warmed up.
class Canvas {
 public:
  Canvas() = default;
  // The target is not owned; it must outlive the draws.
  explicit Canvas(display::BitmapData* target) { set_target(target); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Also resets the clip to the whole target.
  void set_target(display::BitmapData* target);
  display::BitmapData* target() const { return _target; }
  void set_matrix(const geom::Matrix& m) { _matrix = m; }
  const geom::Matrix& matrix() const { return _matrix; }
  // In target pixels, edges rounded to whole pixels; always kept inside the target.
  void set_clip(const geom::Rectangle& clip);
  void resetClip();
  const PixelBox& clip() const { return _clip; }
  // Opacity multiplier 0..1 for every draw.
  void set_alpha(double alpha);
  double alpha() const { return _alpha; }
  // Largest distance, in target pixels, between a curve and the lines drawn for it.
  void set_tolerance(double pixels) { _tolerance = pixels > 0 ? pixels : DEFAULT_FLATNESS; }
  // Normal (source-over) by default.
  void set_blendMode(display::BlendMode mode) { _blendMode = mode; }
  display::BlendMode blendMode() const { return _blendMode; }
  // Applied to every painted colour before blending; null for none.
  void set_colorTransform(const geom::ColorTransform* ct);

  // Fills every subpath, each closed by a straight line back to its start.
  void fillPath(const Path& path, const Paint& paint, FillRule rule = FillRule::NON_ZERO);
  // Fills contours already in target pixels (the matrix is not applied; the paint's is).
  void fillPolygons(const FlatPath& contours, const Paint& paint,
                    FillRule rule = FillRule::NON_ZERO);
  void strokePath(const Path& path, const StrokeStyle& stroke, const Paint& paint);
  // Whether fillPath would paint exactly the whole pixels of one rectangle, `box` (inside the
  // clip, maybe empty), and nothing else; draws nothing.
  bool fillsPixelRect(const Path& path, const Paint& paint, PixelBox& box);
  // Indexed triangles (three indices each; none: the vertices in threes) with positions in
  // `vertices` (x, y pairs). With a bitmap paint and texture coordinates for every vertex
  // (u, v pairs, or u, v, t triples whose t is ignored, as fractions of the bitmap) each
  // triangle maps its part of the bitmap; otherwise the paint fills as it would a path.
  // Edges that two drawn triangles share (same end points) are hard: their pixels belong to
  // the triangle holding the pixel's centre (left and top edges inside), so a mesh shows no
  // seam and no pixel blended twice. Every other edge is anti-aliased by area coverage.
  // Triangles with an index out of range or a non-finite vertex are skipped.
  void drawTriangles(std::span<const double> vertices, std::span<const int32_t> indices,
                     std::span<const double> uvtData, TriangleCulling culling, const Paint& paint);
  void drawTriangles(const std::vector<double>& vertices, const std::vector<int32_t>& indices,
                     const std::vector<double>& uvtData, TriangleCulling culling,
                     const Paint& paint) {
    drawTriangles(std::span<const double>(vertices), std::span<const int32_t>(indices),
                  std::span<const double>(uvtData), culling, paint);
  }

 private:
  class Sink;
  // A pixel-centre test against one shared edge of a triangle, as a limit on each row.
  struct HardEdge {
    enum Kind : uint8_t { FROM_X, BEFORE_X, FROM_Y, BEFORE_Y };
    geom::Point p, q;
    Kind kind;
  };
  struct Triangle {
    uint32_t k[3];
    uint8_t shared;  // bit e: edge k[e]–k[(e + 1) % 3] is shared with another triangle
  };
  struct EdgeRef {
    double x0, y0, x1, y1;
    uint32_t triangle;
    uint8_t edge;
  };

  bool ready();
  // The solid paint's colour through the colour transform, once per draw.
  void prepareSolid();
  void fillDevice(const FlatPath& contours, FillRule rule);
  // A solid fill of one rectangle on whole pixels, row by row without the rasterizer, which
  // would cover exactly its pixels; false, drawing nothing, for any other fill.
  bool fillPixelRect(const FlatPath& contours);
  // The pixels such a fill covers, clipped; false for any other fill.
  bool pixelRectOf(const FlatPath& contours, PixelBox& box) const;
  void findSharedEdges();
  void drawTriangle(const Triangle& t, uint8_t cover);
  void scanTriangle(const geom::Point& p0, const geom::Point& p1, const geom::Point& p2,
                    uint8_t cover);
  // The columns [x0, x1) of row y that pass every hard edge of the current triangle.
  bool hardLimits(int32_t y, int32_t& x0, int32_t& x1) const;
  void prefetchRow(int32_t y, int32_t x0, int32_t x1) const;
  void compositeRun(int32_t x, int32_t y, int32_t len, const uint8_t* covers, uint8_t cover);

  display::BitmapData* _target = nullptr;
  geom::Matrix _matrix;
  PixelBox _clip;
  double _alpha = 1;
  double _tolerance = DEFAULT_FLATNESS;
  display::BlendMode _blendMode = display::BlendMode::Normal;
  display::Blend::Tint _tint;
  uint32_t _solid = 0;  // the solid paint's colour through the tint

  CoverageRasterizer _raster;
  StrokeExpander _stroker;
  SpanPainter _painter;
  FlatPath _flat;
  FlatPath _outline;
  std::vector<geom::Point> _devVerts;
  std::vector<Triangle> _triangles;
  std::vector<EdgeRef> _edges;
  HardEdge _hard[3];
  int _hardCount = 0;
  std::vector<uint32_t> _colors;
};

}  // namespace vellum::render
