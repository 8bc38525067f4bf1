/*
 * Records drawing calls as commands and works out the box they cover. Calls that carry arrays
 * append them to the shared buffers first, then hand add a command holding the Spans; add bumps
 * the version, drops the cached bounds and, outside a redraw, marks the display changed. To find
 * the bounds, the list is replayed with a running pen position and line padding, and the result is
 * kept until the next add or clear. Within a redraw the first clear puts the old lists aside, and
 * endRedraw compares them with the new ones before it marks anything.
 */
#include "vellum/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Tilesheet.h"

namespace vellum::display {

namespace {

// Min/max box that, unlike Rectangle::unionWith, keeps points and zero-width segments.
struct Extent {
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  void add(double x, double y, double pad = 0) {
    // The first point sets the box instead of being merged with the zeros: a lone point at (5, 5)
    // must not stretch the box back to the origin.
    if (!any) {
      x0 = x - pad, y0 = y - pad, x1 = x + pad, y1 = y + pad;
      any = true;
      return;
    }
    // std::min and std::max keep their first argument when the second is NaN, so a NaN coming
    // later is passed over, while one in the very first point stays in the box.
    x0 = std::min(x0, x - pad), y0 = std::min(y0, y - pad);
    x1 = std::max(x1, x + pad), y1 = std::max(y1, y + pad);
  }
};

double quadAt(double p0, double p1, double p2, double t) {
  double u = 1 - t;
  return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

double cubicAt(double p0, double p1, double p2, double p3, double t) {
  double u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Parameters in (0, 1) where one coordinate of a cubic Bézier turns.
int cubicTurns(double p0, double p1, double p2, double p3, double out[2]) {
  // The derivative divided by 3 is a·t² + b·t + c. Values 0, 10, −10, 0 give a = 60, b = −60, c =
  // 10, and turns at about 0.21 and 0.79.
  double a = -p0 + 3 * p1 - 3 * p2 + p3;
  double b = 2 * (p0 - 2 * p1 + p2);
  double c = p1 - p0;
  int n = 0;
  auto keep = [&](double t) {
    if (t > 0 && t < 1) out[n++] = t;
  };
  // Without a square term there is at most one turn, and dividing by 2a would fail. Values 0, 10,
  // 10, 0 give b = −20, c = 10 and a turn at 0.5.
  if (a == 0) {
    if (b != 0) keep(-c / b);
    return n;
  }
  double disc = b * b - 4 * a * c;
  // With no real root the coordinate runs one way only and the end points bound it. A discriminant
  // of 0 yields the same t twice, which fills both places of `out` and does no harm to a box.
  if (disc < 0) return 0;
  double r = std::sqrt(disc);
  keep((-b + r) / (2 * a));
  keep((-b - r) / (2 * a));
  return n;
}

// What a record says of its box: position, region size, origin and the 2 × 2 matrix.
struct TilePlacement {
  double x, y, w, h, ox, oy, a, b, c, d;
};

// Walks the records, `read` giving each one's placement (false: skip it).
template <typename Read>
void addTileBoxes(Extent& e, std::span<const double> data, size_t len, Read read) {
  // Tiles whose box comes the quick way gather here, and go into `e` before any tile taken
  // corner by corner: the order of adds, which decides where a NaN lands, stays as it was.
  constexpr double INF = std::numeric_limits<double>::infinity();
  // Opposite infinities let the first quick tile set all four sides; they must not reach `e`
  // unless `quick` is true.
  double qx0 = INF, qy0 = INF, qx1 = -INF, qy1 = -INF;
  bool quick = false;
  // An incomplete record at the end is left out: 10 values at a length of 4 make two records.
  for (size_t at = 0; at + len <= data.size(); at += len) {
    TilePlacement t;
    if (!read(data.data() + at, t)) continue;
    // A corner is (x + a·px) + c·py, px from the width alone and py from the height alone,
    // and rounding keeps order: the extreme corners come from the extreme terms, exactly as
    // taking all four would give them. Not so once an infinity or a NaN is in play (a NaN of
    // the width or height can hide in a min), where the corners are taken one by one.
    const double px0 = 0.0 - t.ox, px1 = t.w - t.ox, py0 = 0.0 - t.oy, py1 = t.h - t.oy;
    const double ax0 = t.a * px0, ax1 = t.a * px1, cy0 = t.c * py0, cy1 = t.c * py1;
    const double bx0 = t.b * px0, bx1 = t.b * px1, dy0 = t.d * py0, dy1 = t.d * py1;
    // For example x = 10, w = 4, a = −1, with no origin and c = 0: the terms are 0 and −4, so the
    // box runs from 6 to 10 although the tile is mirrored.
    const double xLow = t.x + std::min(ax0, ax1) + std::min(cy0, cy1);
    const double xHigh = t.x + std::max(ax0, ax1) + std::max(cy0, cy1);
    const double yLow = t.y + std::min(bx0, bx1) + std::min(dy0, dy1);
    const double yHigh = t.y + std::max(bx0, bx1) + std::max(dy0, dy1);
    // One infinity or NaN among the terms makes the whole sum non-finite, so a single test covers
    // them all. A sum that merely overflows takes the slower way too, with the same box.
    if (std::isfinite(xLow + xHigh + yLow + yHigh + t.w + t.h)) {
      qx0 = std::min(qx0, xLow), qy0 = std::min(qy0, yLow);
      qx1 = std::max(qx1, xHigh), qy1 = std::max(qy1, yHigh);
      quick = true;
      continue;
    }
    // Hands over the gathered box before this tile's corners, then starts afresh, so that the
    // tiles after it are gathered separately.
    if (quick) {
      e.add(qx0, qy0);
      e.add(qx1, qy1);
      qx0 = qy0 = INF, qx1 = qy1 = -INF;
      quick = false;
    }
    for (double u : {0.0, t.w})
      for (double v : {0.0, t.h}) {
        double px = u - t.ox, py = v - t.oy;
        e.add(t.x + t.a * px + t.c * py, t.y + t.b * px + t.d * py);
      }
  }
  if (quick) {
    e.add(qx0, qy0);
    e.add(qx1, qy1);
  }
}

// Turns the command's flags into field positions, where a negative position means the field is
// absent, and feeds each record's placement to addTileBoxes. The line's padding plays no part
// here.
void addTiles(Extent& e, const Graphics::DrawTiles& cmd, std::span<const double> data) {
  const auto layout = Tilesheet::recordLayout(cmd.flags);
  const size_t len = static_cast<size_t>(layout.length);
  if (layout.rect >= 0 && layout.matrix >= 0 && layout.origin < 0) {
    // The engine's batches: a loop of its own, the fields at fixed places.
    const size_t size = static_cast<size_t>(layout.rect) + 2;
    const size_t matrix = static_cast<size_t>(layout.matrix);
    addTileBoxes(e, data, len, [=](const double* r, TilePlacement& t) {
      t = {r[0], r[1], r[size], r[size + 1], 0, 0, r[matrix], r[matrix + 1], r[matrix + 2],
           r[matrix + 3]};
      return true;
    });
    return;
  }
  addTileBoxes(e, data, len, [&](const double* r, TilePlacement& t) {
    t.x = r[0], t.y = r[1], t.ox = 0, t.oy = 0;
    if (layout.rect >= 0) {
      t.w = r[layout.rect + 2], t.h = r[layout.rect + 3];
      if (layout.origin >= 0) t.ox = r[layout.origin], t.oy = r[layout.origin + 1];
    } else {
      int32_t id = core::Num::toInt(r[layout.tileId]);
      auto rect = cmd.sheet ? cmd.sheet->getTileRect(id) : std::nullopt;
      // No sheet, or no rectangle for this id: the record adds nothing to the box. The centre is
      // asked for only after a rectangle was found.
      if (!rect) return false;
      t.w = rect->width, t.h = rect->height;
      auto centre = *cmd.sheet->getTileCenter(id);
      t.ox = centre.x, t.oy = centre.y;
    }
    if (layout.matrix >= 0) {
      t.a = r[layout.matrix], t.b = r[layout.matrix + 1], t.c = r[layout.matrix + 2];
      t.d = r[layout.matrix + 3];
    } else {
      double s = layout.scale >= 0 ? r[layout.scale] : 1;
      double rot = layout.rotation >= 0 ? r[layout.rotation] : 0;
      // Uniform scale and a rotation in radians as a matrix. Scale 2 with a quarter turn gives b =
      // 2, c = −2 and a, d near 0; with neither field present it is the identity.
      t.a = s * std::cos(rot), t.b = s * std::sin(rot), t.c = -t.b, t.d = t.a;
    }
    return true;
  });
}

}  // namespace

// The methods registered here take plain numbers or nothing; those taking spans or references,
// such as drawTiles, are not among them.
VELLUM_DEFINE_CLASS(vellum::display::Graphics, "vellum.display.Graphics", vellum::core::Object) {
  c.method("clear", &Graphics::clear)
      .method("beginFill", &Graphics::beginFill)
      .method("endFill", &Graphics::endFill)
      .method("moveTo", &Graphics::moveTo)
      .method("lineTo", &Graphics::lineTo)
      .method("curveTo", &Graphics::curveTo)
      .method("drawRect", &Graphics::drawRect)
      .method("drawCircle", &Graphics::drawCircle)
      .method("drawEllipse", &Graphics::drawEllipse);
}

// Every recorded command passes through here. Spans in the command must already point at appended
// values.
void Graphics::add(Command c) {
  _commands.push_back(std::move(c));
  ++_version;
  // Within a redraw the marking waits for endRedraw. A command drawn ahead of the clear would end
  // up in the kept list, so it rules out a match.
  if (!_redrawing)
    DisplayChange::mark();
  else if (!_redrawCleared)
    _redrawDirty = true;
  _boundsValid = false;
}

void Graphics::clear() {
  if (_redrawing) {
    if (!_redrawCleared) {
      // What is on show goes aside for endRedraw; the lists swapped in keep their capacity.
      _commands.swap(_keptCommands);
      _reals.swap(_keptReals);
      _ints.swap(_keptInts);
      _colours.swap(_keptColours);
      _redrawCleared = true;
    } else if (!_commands.empty()) {
      // A second clear in the same redraw throws away commands drawn since the first, and
      // endRedraw will then mark without relying on the comparison.
      _redrawDirty = true;
    }
  } else if (!_commands.empty()) {
    // Clearing an empty list changes nothing on show, so it does not mark, though the version
    // below still moves on.
    DisplayChange::mark();
  }
  // After a swap these are the lists kept from the redraw before; emptying them leaves their
  // capacity for the new drawing.
  _commands.clear();
  _reals.clear();
  _ints.clear();
  _colours.clear();
  ++_version;
  // The box of an empty list is known to be none, so bounds need not replay anything.
  _bounds.reset();
  _boundsValid = true;
}

void Graphics::beginRedraw() {
  _redrawing = true;
  _redrawCleared = false;
  _redrawDirty = false;
  _redrawFrom = _version;
}

void Graphics::endRedraw() {
  if (!_redrawing) return;
  _redrawing = false;
  // The version moves with every add and clear, so an equal one means nothing was called since
  // beginRedraw.
  if (_version == _redrawFrom) return;
  // Commands hold only offsets and counts into the buffers, so the buffers must be compared as
  // well: two gradients that differ in colour alone have equal commands but unequal _colours.
  const bool same = _redrawCleared && !_redrawDirty && _commands == _keptCommands &&
                    _reals == _keptReals && _ints == _keptInts && _colours == _keptColours;
  if (!same) DisplayChange::mark();
}

// The mask drops anything above the low 24 bits: 0xFF112233 is recorded as 0x112233.
void Graphics::beginFill(uint32_t color, double alpha) {
  add(BeginFill{color & 0xFFFFFFu, alpha});
}

void Graphics::beginBitmapFill(const core::Ref<BitmapData>& bitmap,
                               const std::optional<geom::Matrix>& matrix, bool repeat,
                               bool smooth) {
  if (!bitmap) throw core::Error("Parameter bitmap must be non-null.", 2007);
  add(BeginBitmapFill{bitmap, matrix, repeat, smooth});
}

Graphics::Gradient Graphics::makeGradient(
    GradientType type, std::span<const uint32_t> colors, std::span<const double> alphas,
    std::span<const double> ratios, const std::optional<geom::Matrix>& matrix,
    SpreadMethod spreadMethod, InterpolationMethod interpolationMethod, double focalPointRatio) {
  // The shortest list decides: 3 colours, 2 alphas and 3 ratios make 2 stops.
  size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
  Gradient g;
  g.type = type;
  g.colors = append(_colours, colors.first(n));
  // Alphas and ratios share one buffer. With three stops and an empty _reals, the alphas start at
  // 0 and the ratios at 3.
  g.alphas = append(_reals, alphas.first(n));
  g.ratios = append(_reals, ratios.first(n));
  g.matrix = matrix;
  g.spreadMethod = spreadMethod;
  g.interpolationMethod = interpolationMethod;
  g.focalPointRatio = focalPointRatio;
  return g;
}

void Graphics::beginGradientFill(GradientType type, std::span<const uint32_t> colors,
                                 std::span<const double> alphas, std::span<const double> ratios,
                                 const std::optional<geom::Matrix>& matrix,
                                 SpreadMethod spreadMethod, InterpolationMethod interpolationMethod,
                                 double focalPointRatio) {
  add(BeginGradientFill{makeGradient(type, colors, alphas, ratios, matrix, spreadMethod,
                                     interpolationMethod, focalPointRatio)});
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha, bool pixelHinting,
                         LineScaleMode scaleMode, CapsStyle caps, JointStyle joints,
                         double miterLimit) {
  add(LineStyle{thickness, color & 0xFFFFFFu, alpha, pixelHinting, scaleMode, caps, joints,
                miterLimit});
}

void Graphics::lineGradientStyle(GradientType type, std::span<const uint32_t> colors,
                                 std::span<const double> alphas, std::span<const double> ratios,
                                 const std::optional<geom::Matrix>& matrix,
                                 SpreadMethod spreadMethod, InterpolationMethod interpolationMethod,
                                 double focalPointRatio) {
  add(LineGradientStyle{makeGradient(type, colors, alphas, ratios, matrix, spreadMethod,
                                     interpolationMethod, focalPointRatio)});
}

void Graphics::moveTo(double x, double y) {
  add(MoveTo{x, y});
}

void Graphics::lineTo(double x, double y) {
  add(LineTo{x, y});
}

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
  add(CurveTo{controlX, controlY, anchorX, anchorY});
}

void Graphics::cubicCurveTo(double controlX1, double controlY1, double controlX2, double controlY2,
                            double anchorX, double anchorY) {
  add(CubicCurveTo{controlX1, controlY1, controlX2, controlY2, anchorX, anchorY});
}

void Graphics::drawRect(double x, double y, double width, double height) {
  add(DrawRect{x, y, width, height});
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
  if (std::isnan(ellipseHeight)) ellipseHeight = ellipseWidth;
  add(DrawRoundRect{x, y, width, height, ellipseWidth, ellipseHeight});
}

void Graphics::drawCircle(double x, double y, double radius) {
  add(DrawCircle{x, y, radius});
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
  add(DrawEllipse{x, y, width, height});
}

void Graphics::drawTriangles(std::span<const double> vertices, std::span<const int32_t> indices,
                             std::span<const double> uvtData, TriangleCulling culling) {
  DrawTriangles t;
  t.vertices = append(_reals, vertices);
  t.indices = append(_ints, indices);
  t.uvtData = append(_reals, uvtData);
  t.culling = culling;
  add(std::move(t));
}

void Graphics::drawTiles(const core::Ref<Tilesheet>& sheet, std::span<const double> data,
                         bool smooth, int32_t flags, int32_t count) {
  if (!sheet) throw core::Error("Parameter sheet must be non-null.", 2007);
  // A negative count is tested first, since the cast would turn it into a huge size. With 8
  // values, a count of 5 records 5 and a count of 20 records 8.
  size_t n = count < 0 ? data.size() : std::min(data.size(), static_cast<size_t>(count));
  add(DrawTiles{sheet, append(_reals, data.first(n)), smooth, flags});
}

void Graphics::drawTilesTaking(const core::Ref<Tilesheet>& sheet, std::vector<double>& buffer,
                               bool smooth, int32_t flags, int32_t count) {
  // Checked before the swap, so that a null sheet leaves the caller's buffer as it was.
  if (!sheet) throw core::Error("Parameter sheet must be non-null.", 2007);
  if (!_reals.empty()) {
    // Earlier commands refer to values already in _reals, so swapping would pull them away; the
    // values are copied behind them, and the buffer is emptied to leave the caller with the same
    // result either way.
    drawTiles(sheet, buffer, smooth, flags, count);
    buffer.clear();
    return;
  }
  const size_t n =
      count < 0 ? buffer.size() : std::min(buffer.size(), static_cast<size_t>(count));
  // Nothing else lives in the buffer of reals: the caller's values become it.
  _reals.swap(buffer);
  // As n is at most the size, this only cuts off values beyond the count.
  _reals.resize(n);
  buffer.clear();
  add(DrawTiles{sheet, Span{0, static_cast<uint32_t>(n)}, smooth, flags});
}

void Graphics::endFill() {
  add(EndFill{});
}

// Serves the cached box while it is valid. Otherwise it replays the commands in order, because the
// pen and the padding at each shape depend on what came before.
std::optional<geom::Rectangle> Graphics::bounds() const {
  if (_boundsValid) return _bounds;
  Extent e;
  double pad = 0;
  double penX = 0, penY = 0;
  for (const auto& command : _commands) {
    std::visit(
        [&](const auto& c) {
          using C = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<C, LineStyle>) {
            pad = std::isnan(c.thickness) ? 0.0 : std::max(c.thickness, 0.0) / 2;
          } else if constexpr (std::is_same_v<C, MoveTo>) {
            // Moving only sets the pen; the point enters the box once a line or curve starts from
            // it.
            penX = c.x, penY = c.y;
          } else if constexpr (std::is_same_v<C, LineTo>) {
            e.add(penX, penY, pad);
            e.add(c.x, c.y, pad);
            penX = c.x, penY = c.y;
          } else if constexpr (std::is_same_v<C, CurveTo>) {
            e.add(penX, penY, pad);
            e.add(c.anchorX, c.anchorY, pad);
            double dx = penX - 2 * c.controlX + c.anchorX;
            double dy = penY - 2 * c.controlY + c.anchorY;
            // The curve can pass its end points where a coordinate turns. Pen 0, control 10 and
            // anchor 0 give dx = −20, t = 0.5 and an extreme of 5. The −1 stands for no turn and
            // fails the range test below.
            double tx = dx != 0 ? (penX - c.controlX) / dx : -1;
            double ty = dy != 0 ? (penY - c.controlY) / dy : -1;
            for (double t : {tx, ty})
              if (t > 0 && t < 1)
                e.add(quadAt(penX, c.controlX, c.anchorX, t),
                      quadAt(penY, c.controlY, c.anchorY, t), pad);
            penX = c.anchorX, penY = c.anchorY;
          } else if constexpr (std::is_same_v<C, CubicCurveTo>) {
            e.add(penX, penY, pad);
            e.add(c.anchorX, c.anchorY, pad);
            // Each axis has at most two turns, so four places suffice; the y turns are written
            // behind the x turns.
            double ts[4];
            int n = cubicTurns(penX, c.controlX1, c.controlX2, c.anchorX, ts);
            n += cubicTurns(penY, c.controlY1, c.controlY2, c.anchorY, ts + n);
            for (int i = 0; i < n; ++i)
              e.add(cubicAt(penX, c.controlX1, c.controlX2, c.anchorX, ts[i]),
                    cubicAt(penY, c.controlY1, c.controlY2, c.anchorY, ts[i]), pad);
            penX = c.anchorX, penY = c.anchorY;
          } else if constexpr (std::is_same_v<C, DrawRect> || std::is_same_v<C, DrawRoundRect> ||
                               std::is_same_v<C, DrawEllipse>) {
            // Two opposite corners are enough even with a negative width or height, since the box
            // takes the minimum and maximum of both.
            e.add(c.x, c.y, pad);
            e.add(c.x + c.width, c.y + c.height, pad);
            penX = c.x, penY = c.y;
          } else if constexpr (std::is_same_v<C, DrawCircle>) {
            e.add(c.x - c.radius, c.y - c.radius, pad);
            e.add(c.x + c.radius, c.y + c.radius, pad);
          } else if constexpr (std::is_same_v<C, DrawTriangles>) {
            auto v = reals(c.vertices);
            // Takes every full pair, whether or not an index refers to it; a single value left at
            // the end is ignored.
            for (size_t i = 0; i + 1 < v.size(); i += 2) e.add(v[i], v[i + 1], pad);
          } else if constexpr (std::is_same_v<C, DrawTiles>) {
            addTiles(e, c, reals(c.data));
          }
        },
        command);
  }
  // Turns the corners into position and size. A single point yields a rectangle of zero size, not
  // none.
  _bounds =
      e.any ? std::optional<geom::Rectangle>({e.x0, e.y0, e.x1 - e.x0, e.y1 - e.y0}) : std::nullopt;
  _boundsValid = true;
  return _bounds;
}

}  // namespace vellum::display
