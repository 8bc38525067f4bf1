/*
 * Draws filled paths, strokes and triangle meshes into a bitmap. A drawing call first checks the
 * target and narrows the clip, then prepares the paint, turns the geometry into target-space
 * contours and sends them through the coverage rasterizer. The resulting spans come back through
 * Sink and end in compositeRun, which writes the pixels. Whole-pixel rectangles and triangles
 * enclosed by neighbours skip the rasterizer. The scratch buffers, the prepared painter and the
 * list of hard edges are members shared by these steps, so their order matters and one canvas can
 * do one drawing at a time.
 */
#include "vellum/render/Canvas.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "vellum/core/Num.h"
#include "vellum/render/PixelMath.h"

namespace vellum::render {

namespace {

using geom::Point;

// A pixel edge from a coordinate; far values are pinned first so the conversion is defined.
int32_t pixelEdge(double v) {
  constexpr double FAR = 1 << 30;
  return core::Num::roundInt(std::clamp(v, -FAR, FAR), 0);
}

// Largest stretch the matrix gives any direction (its larger singular value).
double maxScale(const geom::Matrix& m) {
  // t is the sum of the squared singular values and det their product, so the squares are the
  // roots of x² − t·x + det². With a = 3, d = 2 and b = c = 0: t = 13, det = 6, disc = 25, and the
  // result is sqrt((13 + 5) / 2) = 3. The max absorbs a slightly negative disc from rounding.
  double t = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
  double det = m.a * m.d - m.b * m.c;
  double disc = std::max(0.0, t * t - 4 * det * det);
  return std::sqrt((t + std::sqrt(disc)) / 2);
}

// x of the edge P–Q at height y, always computed from the same end, so two triangles
// sharing the edge get the very same value and split its pixels without gap or overlap.
inline double edgeX(Point p, Point q, double y) {
  // The ends are ordered by y, then x, whichever way the caller names them. The edge must not be
  // horizontal, or the division is by zero.
  if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
  return p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
}

// First whole pixel whose centre is at or after v, within [lo, hi].
inline int32_t centreIndex(double v, int32_t lo, int32_t hi) {
  // The range tests come before the conversion, so huge values do not reach it. Within range, 2.5
  // gives 2, whose centre lies exactly there, and 2.6 gives 3.
  if (!(v > lo)) return lo;  // also NaN
  if (v > hi) return hi;
  return std::clamp(ceilToInt(v - 0.5), lo, hi);
}

bool finitePoint(Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

// Receives the rasterizer's spans row by row, cuts them to the hard edges of the current triangle,
// if it has some, and composites what is left.
class Canvas::Sink final : public CoverageRasterizer::SpanSink {
 public:
  explicit Sink(Canvas& canvas) : _canvas(canvas) {}
  void row(int32_t y, const CoverageRasterizer::Span* spans, int32_t count) override {
    int32_t lo = INT32_MIN, hi = INT32_MAX;
    if (count > 0)
      _canvas.prefetchRow(y + 2, spans[0].x, spans[count - 1].x + spans[count - 1].len);
    if (_canvas._hardCount > 0 && !_canvas.hardLimits(y, lo, hi)) return;
    for (int32_t i = 0; i < count; ++i) {
      const auto& s = spans[i];
      // A span cut on the left must skip the same number of cover values: x = 10, len = 5 with lo
      // = 12 leaves three pixels starting at covers + 2.
      int32_t x0 = std::max(s.x, lo), x1 = std::min(s.x + s.len, hi);
      if (x1 > x0)
        _canvas.compositeRun(x0, y, x1 - x0, s.covers ? s.covers + (x0 - s.x) : nullptr, s.cover);
    }
  }

 private:
  Canvas& _canvas;
};

void Canvas::set_target(display::BitmapData* target) {
  _target = target;
  // Setting a target discards the previous clip, so set_clip has to come after set_target.
  resetClip();
}

void Canvas::resetClip() {
  _clip = _target ? PixelBox{0, 0, _target->width(), _target->height()} : PixelBox{};
}

void Canvas::set_clip(const geom::Rectangle& clip) {
  // Starting from the whole target makes a new clip replace the old one instead of narrowing it
  // further.
  resetClip();
  PixelBox box{pixelEdge(clip.x), pixelEdge(clip.y), pixelEdge(clip.right()),
               pixelEdge(clip.bottom())};
  _clip = _clip.intersect(box);
}

void Canvas::set_alpha(double alpha) {
  // NaN fails the comparison and becomes 0, which makes ready() refuse to draw.
  _alpha = alpha > 0 ? std::min(alpha, 1.0) : 0;
}

void Canvas::set_colorTransform(const geom::ColorTransform* ct) {
  _tint = ct ? display::Blend::prepare(*ct) : display::Blend::Tint();
}

bool Canvas::ready() {
  // Intersecting can shrink the clip but not widen it: after the target grows, the old clip stays
  // until it is set or reset.
  if (!_target) return false;
  // The target may have been resized or disposed since the clip was set.
  _clip = _clip.intersect(PixelBox{0, 0, _target->width(), _target->height()});
  return _target->data() && !_clip.empty() && _alpha > 0;
}

// Writes one run of a row. There are no bounds checks here, so the run must lie inside the clip,
// and for paints that are not solid _colors must hold at least len entries. A null covers means
// the single value cover applies to the whole run.
void Canvas::compositeRun(int32_t x, int32_t y, int32_t len, const uint8_t* covers, uint8_t cover) {
  using display::Blend;
  uint32_t* dst = _target->data() + static_cast<size_t>(y) * static_cast<size_t>(_target->width()) +
                  static_cast<size_t>(x);
  const bool opaque = !_target->transparent();
  // _solid already carries the tint, so a solid run goes straight to blending, with a uniform
  // cover folded into its alpha. Other paints are generated into _colors and tinted there first.
  if (_painter.solid()) {
    if (covers)
      Blend::coverage(_blendMode, dst, _solid, covers, len, opaque);
    else
      Blend::solid(_blendMode, dst,
                   (_solid & 0x00FFFFFFu) | (Blend::scaleAlpha(_solid >> 24, cover) << 24), len,
                   opaque);
    return;
  }
  _painter.paint(x, y, len, _colors.data());
  Blend::tint(_tint, _colors.data(), _colors.data(), len);
  Blend::coverage(_blendMode, dst, _colors.data(), covers, cover, len, opaque);
}

void Canvas::prefetchRow(int32_t y, int32_t x0, int32_t x1) const {
  // Shapes are drawn row by row at scattered places in a large target: fetching the row
  // after next while this one blends hides most of the wait for memory.
  if (y >= _clip.y1) return;
  const uint32_t* row =
      _target->data() + static_cast<size_t>(y) * static_cast<size_t>(_target->width());
  // Sixteen pixels are 64 bytes, a common cache line. The steps may miss the line holding the last
  // pixel, so it is fetched separately: from 10 to 30 they touch 10 and 26, then 29.
  for (int32_t x = x0; x < x1; x += 16) __builtin_prefetch(row + x, 1);
  __builtin_prefetch(row + x1 - 1, 1);
}

// Recognises a contour that covers whole pixels exactly, and gives its clipped box. Alpha must be
// 1 because the rows are then written with full cover, and there must be no hard edges because
// this route does not consult them.
bool Canvas::pixelRectOf(const FlatPath& contours, PixelBox& box) const {
  if (!_painter.solid() || _alpha != 1 || _hardCount > 0 || contours.contours().size() != 1)
    return false;
  const auto& p = contours.points();
  // Four corners, or five with the first repeated.
  if (p.size() == 5 ? !(p[4].x == p[0].x && p[4].y == p[0].y) : p.size() != 4) return false;
  // The first side may run along x or along y, in either direction. For (0,0), (4,0), (4,3), (0,3)
  // across holds, and the opposite corners p[0] and p[2] give the extent.
  const bool across = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
  const bool down = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
  if (!across && !down) return false;
  const double x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
  const double y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
  // Whole pixels only (NaN fails too); far edges are clipped before they are converted.
  for (double v : {x0, x1, y0, y1})
    if (!(v == std::floor(v))) return false;
  // A rectangle wholly outside the clip collapses to an empty box, yet the answer is still true:
  // it was recognised and has nothing to draw.
  box.x0 = static_cast<int32_t>(std::clamp<double>(x0, _clip.x0, _clip.x1));
  box.x1 = static_cast<int32_t>(std::clamp<double>(x1, _clip.x0, _clip.x1));
  box.y0 = static_cast<int32_t>(std::clamp<double>(y0, _clip.y0, _clip.y1));
  box.y1 = static_cast<int32_t>(std::clamp<double>(y1, _clip.y0, _clip.y1));
  return true;
}

bool Canvas::fillPixelRect(const FlatPath& contours) {
  PixelBox box;
  if (!pixelRectOf(contours, box)) return false;
  if (box.x0 < box.x1)
    for (int32_t y = box.y0; y < box.y1; ++y) {
      prefetchRow(y + 2, box.x0, box.x1);
      compositeRun(box.x0, y, box.x1 - box.x0, nullptr, 255);
    }
  _target->touch();
  return true;
}

// Tells, without drawing, whether a fill of this path would be a plain pixel rectangle, by the
// same steps as fillPath. It overwrites _flat and leaves the painter prepared for this paint.
bool Canvas::fillsPixelRect(const Path& path, const Paint& paint, PixelBox& box) {
  if (!ready() || path.empty() || !_painter.prepare(paint, _matrix)) return false;
  _flat.clear();
  path.flatten(_matrix, _tolerance, _flat);
  return !_flat.empty() && pixelRectOf(_flat, box);
}

// Common end of the fills and strokes. The caller must have passed ready() and prepared the
// painter; contours may be this canvas's own _flat or _outline, so neither may be changed before
// the rasterizer has taken them.
void Canvas::fillDevice(const FlatPath& contours, FillRule rule) {
  if (contours.empty()) return;
  // Must precede the rectangle shortcut, which already composites with _solid.
  prepareSolid();
  if (fillPixelRect(contours)) return;
  // Runs are cut to the clip, so its width is the longest that _colors has to hold. The buffer
  // grows and is kept between calls.
  if (_colors.size() < static_cast<size_t>(_clip.width()))
    _colors.resize(static_cast<size_t>(_clip.width()));
  _raster.reset(_clip);
  _raster.addPath(contours);
  Sink sink(*this);
  _raster.sweep(rule, _alpha, sink);
  _target->touch();
}

void Canvas::fillPath(const Path& path, const Paint& paint, FillRule rule) {
  if (!ready() || path.empty() || !_painter.prepare(paint, _matrix)) return;
  _flat.clear();
  path.flatten(_matrix, _tolerance, _flat);
  fillDevice(_flat, rule);
}

void Canvas::fillPolygons(const FlatPath& contours, const Paint& paint, FillRule rule) {
  // The contours are already in target pixels; the matrix serves the paint alone.
  if (!ready() || !_painter.prepare(paint, _matrix)) return;
  fillDevice(contours, rule);
}

void Canvas::strokePath(const Path& path, const StrokeStyle& stroke, const Paint& paint) {
  // NaN is refused here because clamp would let it through.
  if (!ready() || path.empty() || std::isnan(stroke.thickness)) return;
  if (!_painter.prepare(paint, _matrix)) return;
  double thickness = std::clamp(stroke.thickness, 0.0, 255.0);
  _flat.clear();
  _outline.clear();
  if (thickness > 0 && stroke.scaleMode == LineScale::NORMAL) {
    // The stroke scales with the drawing: outline it in drawing space, then map it, so a
    // squashed drawing squashes its lines too. Detail follows the largest stretch.
    double s = maxScale(_matrix);
    if (!(s > 0) || !std::isfinite(s)) return;
    // Mapping can enlarge an error up to s times, so the tolerance is divided by s beforehand: at
    // a stretch of 4, a quarter of the tolerance grows back to at most the whole.
    path.flatten(geom::Matrix(), _tolerance / s, _flat);
    _stroker.expand(_flat, thickness, stroke, _tolerance / s, _outline);
    _outline.transform(_matrix);
  } else {
    double width = 1;  // hairline: one target pixel whatever the transform
    if (thickness > 0) {
      switch (stroke.scaleMode) {
        case LineScale::VERTICAL:
          width = thickness * std::hypot(_matrix.c, _matrix.d);
          break;
        case LineScale::HORIZONTAL:
          width = thickness * std::hypot(_matrix.a, _matrix.b);
          break;
        default:
          width = thickness;
          break;
      }
    }
    // Here the path is mapped first and widened afterwards, so the line has the same width in all
    // directions on the target.
    path.flatten(_matrix, _tolerance, _flat);
    _stroker.expand(_flat, width, stroke, _tolerance, _outline);
  }
  // Parts of an outline that overlap with the same winding stay filled; an even-odd rule would
  // punch holes there.
  fillDevice(_outline, FillRule::NON_ZERO);
}

void Canvas::prepareSolid() {
  // Tints the colour once per drawing instead of once per run. It reads the painter, so it has to
  // follow prepare.
  if (_painter.solid()) _solid = display::Blend::tintPixel(_tint, _painter.solidColor());
}

// Transforms the vertices, drops triangles that cannot or should not be drawn, marks the edges the
// rest have in common, then draws them in order. Bitmap paints with enough uvt values get their
// own texel matrix per triangle; other paints are prepared once for the whole mesh.
void Canvas::drawTriangles(std::span<const double> vertices, std::span<const int32_t> indices,
                           std::span<const double> uvtData, TriangleCulling culling,
                           const Paint& paint) {
  if (!ready()) return;
  size_t nv = vertices.size() / 2;
  if (nv == 0) return;
  const auto& bmp = paint.bitmapData();
  bool textured = paint.kind() == Paint::Kind::BITMAP && uvtData.size() >= 2 * nv;
  // With four vertices, 12 values mean three per vertex and other accepted lengths are read as
  // pairs. The third value is not used, so the mapping within a triangle is affine.
  size_t stride = uvtData.size() == 3 * nv ? 3 : 2;
  if (textured) {
    if (!bmp || bmp->width() <= 0 || bmp->height() <= 0) return;
  } else if (!_painter.prepare(paint, _matrix)) {
    return;
  }
  // Rounded to the nearest step: 0.5 gives 128, and an alpha below 1/510 gives 0 and draws
  // nothing.
  auto cover = static_cast<uint8_t>(_alpha * 255 + 0.5);
  if (cover == 0) return;
  prepareSolid();
  _devVerts.resize(nv);
  for (size_t i = 0; i < nv; ++i)
    _devVerts[i] = _matrix.transformPoint({vertices[2 * i], vertices[2 * i + 1]});
  _triangles.clear();
  // Without indices, vertices are taken in consecutive threes. An incomplete last triple is
  // ignored.
  size_t count = indices.empty() ? nv / 3 : indices.size() / 3;
  for (size_t t = 0; t < count; ++t) {
    Triangle tri{{0, 0, 0}, 0};
    bool valid = true;
    for (int j = 0; j < 3; ++j) {
      int64_t v = indices.empty() ? static_cast<int64_t>(3 * t + j) : indices[3 * t + j];
      // An index out of range or a vertex that is not finite drops this triangle alone. Finite
      // corners also keep the later sorting of edges well defined.
      valid = valid && v >= 0 && static_cast<size_t>(v) < nv &&
              finitePoint(_devVerts[static_cast<size_t>(v)]);
      if (valid) tri.k[j] = static_cast<uint32_t>(v);
    }
    if (!valid) continue;
    Point p0 = _devVerts[tri.k[0]], p1 = _devVerts[tri.k[1]], p2 = _devVerts[tri.k[2]];
    // Twice the signed area. Zero would be a divisor in the texel map below; the sign is the
    // winding, positive for (0,0), (1,0), (0,1).
    double det = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    if (det == 0 || (culling == TriangleCulling::POSITIVE && det > 0) ||
        (culling == TriangleCulling::NEGATIVE && det < 0))
      continue;
    _triangles.push_back(tri);
  }
  // Done after culling, so an edge whose neighbour was dropped counts as an outer edge and is
  // anti-aliased.
  findSharedEdges();
  if (_colors.size() < static_cast<size_t>(_clip.width()))
    _colors.resize(static_cast<size_t>(_clip.width()));
  double tw = textured ? bmp->width() : 0, th = textured ? bmp->height() : 0;
  for (const Triangle& tri : _triangles) {
    if (textured) {
      // The affine map taking the triangle's corners to their texels.
      Point p0 = _devVerts[tri.k[0]], p1 = _devVerts[tri.k[1]], p2 = _devVerts[tri.k[2]];
      Point e1{p1.x - p0.x, p1.y - p0.y}, e2{p2.x - p0.x, p2.y - p0.y};
      double det = e1.x * e2.y - e1.y * e2.x;
      Point q[3];
      for (int j = 0; j < 3; ++j)
        q[j] = {uvtData[tri.k[j] * stride] * tw, uvtData[tri.k[j] * stride + 1] * th};
      Point f1{q[1].x - q[0].x, q[1].y - q[0].y}, f2{q[2].x - q[0].x, q[2].y - q[0].y};
      // Solves for the matrix that takes e1 to f1 and e2 to f2. Sides (10,0) and (0,10) mapped to
      // (20,0) and (0,20) give det = 100, a = d = 2 and b = c = 0, two texels per pixel. The
      // offsets then bring p0 onto q[0].
      double a = (f1.x * e2.y - f2.x * e1.y) / det, c = (f2.x * e1.x - f1.x * e2.x) / det;
      double b = (f1.y * e2.y - f2.y * e1.y) / det, d = (f2.y * e1.x - f1.y * e2.x) / det;
      geom::Matrix m(a, b, c, d, q[0].x - (a * p0.x + c * p0.y), q[0].y - (b * p0.x + d * p0.y));
      if (!_painter.prepareTexels(paint, m)) continue;
    }
    drawTriangle(tri, cover);
  }
  _hardCount = 0;
  _target->touch();
}

// Finds edges that coincide by sorting them on their exact end points. Positions are compared, not
// indices, so meshes that repeat a vertex still join without seams.
void Canvas::findSharedEdges() {
  _edges.clear();
  for (size_t t = 0; t < _triangles.size(); ++t) {
    for (uint8_t e = 0; e < 3; ++e) {
      Point p = _devVerts[_triangles[t].k[e]], q = _devVerts[_triangles[t].k[(e + 1) % 3]];
      // Neighbours usually run along a common edge in opposite directions; ordering the ends makes
      // their keys equal.
      if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
      _edges.push_back({p.x, p.y, q.x, q.y, static_cast<uint32_t>(t), e});
    }
  }
  auto key = [](const EdgeRef& r) { return std::tie(r.x0, r.y0, r.x1, r.y1); };
  std::sort(_edges.begin(), _edges.end(),
            [&](const EdgeRef& a, const EdgeRef& b) { return key(a) < key(b); });
  // Equal keys are now adjacent. A quad of two triangles has six entries, and its diagonal forms a
  // run of two that sets one bit in each triangle.
  for (size_t i = 0; i < _edges.size();) {
    size_t j = i + 1;
    while (j < _edges.size() && key(_edges[j]) == key(_edges[i])) ++j;
    if (j - i >= 2)
      for (size_t k = i; k < j; ++k)
        _triangles[_edges[k].triangle].shared |= static_cast<uint8_t>(1u << _edges[k].edge);
    i = j;
  }
}

void Canvas::drawTriangle(const Triangle& t, uint8_t cover) {
  Point v[3] = {_devVerts[t.k[0]], _devVerts[t.k[1]], _devVerts[t.k[2]]};
  _hardCount = 0;
  // With all three edges shared there is no outer edge to smooth, so the pixel-centre test alone
  // decides.
  if (t.shared == 7) {
    scanTriangle(v[0], v[1], v[2], cover);
    return;
  }
  // Area coverage of the triangle with its shared edges pushed out a pixel, cut back to
  // them by the pixel-centre test: anti-aliased outside, exact where triangles meet.
  Point origin[3], dir[3];
  for (int e = 0; e < 3; ++e) {
    // r is the corner opposite the edge, which tells on which side the inside lies.
    Point a = v[e], b = v[(e + 1) % 3], r = v[(e + 2) % 3];
    origin[e] = a;
    dir[e] = {b.x - a.x, b.y - a.y};
    if (!(t.shared & (1 << e))) continue;
    HardEdge& h = _hard[_hardCount++];
    h.p = a, h.q = b;
    if (h.q.y < h.p.y || (h.q.y == h.p.y && h.q.x < h.p.x)) std::swap(h.p, h.q);
    // Horizontal edges limit rows and the others limit x within a row, which also keeps edgeX from
    // dividing by zero.
    if (h.p.y == h.q.y)
      h.kind = r.y > h.p.y ? HardEdge::FROM_Y : HardEdge::BEFORE_Y;
    else
      h.kind = r.x > edgeX(h.p, h.q, r.y) ? HardEdge::FROM_X : HardEdge::BEFORE_X;
    double len = std::hypot(dir[e].x, dir[e].y);
    Point n{dir[e].y / len, -dir[e].x / len};
    // Turns the normal away from the inside. For a = (0,0), b = (10,0), r = (0,10), n is (0,−1)
    // and already points out, so the edge moves to y = −1 and its kind is FROM_Y.
    if (n.x * (r.x - a.x) + n.y * (r.y - a.y) > 0) n = {-n.x, -n.y};
    constexpr double PUSH = 1;  // beyond the half diagonal of a pixel
    origin[e] = {a.x + n.x * PUSH, a.y + n.y * PUSH};
  }
  _flat.clear();
  for (int i = 0; i < 3; ++i) {
    // Corner i is where the line of edge i − 1 meets the line of edge i.
    int pe = (i + 2) % 3;
    // Crossing of two lines in parametric form. Where neither edge was moved, s is 1 and the
    // original corner comes back.
    double den = dir[pe].x * dir[i].y - dir[pe].y * dir[i].x;
    Point o{origin[i].x - origin[pe].x, origin[i].y - origin[pe].y};
    double s = (o.x * dir[i].y - o.y * dir[i].x) / den;
    Point w{origin[pe].x + dir[pe].x * s, origin[pe].y + dir[pe].y * s};
    // A very thin triangle can make the crossing overflow; it is then drawn by pixel centres,
    // without smoothing.
    if (!finitePoint(w)) {
      _hardCount = 0;
      scanTriangle(v[0], v[1], v[2], cover);
      return;
    }
    if (i == 0)
      _flat.moveTo(w);
    else
      _flat.lineTo(w);
  }
  _flat.close();
  _raster.reset(_clip);
  _raster.addPath(_flat);
  Sink sink(*this);
  // The sink reads the hard edges during the sweep, so they are cleared only afterwards; left in
  // place, they would cut later fills.
  _raster.sweep(FillRule::NON_ZERO, _alpha, sink);
  _hardCount = 0;
}

// Narrows row y to the half-open range [x0, x1) that the hard edges allow, and returns false when
// nothing remains.
bool Canvas::hardLimits(int32_t y, int32_t& x0, int32_t& x1) const {
  double yc = y + 0.5;
  x0 = _clip.x0, x1 = _clip.x1;
  for (int i = 0; i < _hardCount; ++i) {
    const HardEdge& h = _hard[i];
    switch (h.kind) {
      case HardEdge::FROM_X:
        // Both neighbours compute the same index: with the edge at x = 5.5, one starts at pixel 5
        // and the other ends before it.
        x0 = std::max(x0, centreIndex(edgeX(h.p, h.q, yc), _clip.x0, _clip.x1));
        break;
      case HardEdge::BEFORE_X:
        x1 = std::min(x1, centreIndex(edgeX(h.p, h.q, yc), _clip.x0, _clip.x1));
        break;
      case HardEdge::FROM_Y:
        // A row centre exactly on a horizontal edge goes to the triangle below it, as BEFORE_Y
        // rejects equality.
        if (yc < h.p.y) return false;
        break;
      case HardEdge::BEFORE_Y:
        if (yc >= h.p.y) return false;
        break;
    }
  }
  return x1 > x0;
}

// Fills the pixels whose centres lie inside, using the same rounding as hardLimits, so triangles
// drawn either way fit together.
void Canvas::scanTriangle(const Point& p0, const Point& p1, const Point& p2, uint8_t cover) {
  Point v[3] = {p0, p1, p2};
  std::sort(v, v + 3, [](const Point& a, const Point& b) { return a.y < b.y; });
  const Point &a = v[0], &b = v[1], &c = v[2];
  if (!(c.y > a.y)) return;
  // Rows whose centres lie in [top, bottom).
  int32_t j0 = centreIndex(a.y, _clip.y0, _clip.y1);
  int32_t j1 = centreIndex(c.y, _clip.y0, _clip.y1);
  for (int32_t j = j0; j < j1; ++j) {
    double yc = j + 0.5;
    double xl = edgeX(a, c, yc);
    // The row centre lies in [a.y, c.y), so the short edge chosen here spans it and is not
    // horizontal. The middle corner may be on either side of the long edge, hence the swap.
    double xr = yc < b.y ? edgeX(a, b, yc) : edgeX(b, c, yc);
    if (xr < xl) std::swap(xl, xr);
    int32_t i0 = centreIndex(xl, _clip.x0, _clip.x1);
    int32_t i1 = centreIndex(xr, _clip.x0, _clip.x1);
    if (i1 > i0) compositeRun(i0, j, i1 - i0, nullptr, cover);
  }
}

}  // namespace vellum::render
