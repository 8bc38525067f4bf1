#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/display/CapsStyle.h"
#include "vellum/display/GradientType.h"
#include "vellum/display/InterpolationMethod.h"
#include "vellum/display/JointStyle.h"
#include "vellum/display/LineScaleMode.h"
#include "vellum/display/SpreadMethod.h"
#include "vellum/display/TriangleCulling.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::display {

class BitmapData;
class Tilesheet;

// The vector drawing of a Sprite or Shape: every call is recorded as a plain command, in call
// order, for a rasteriser to replay. Arrays handed to a call are copied into the graphics'
// own buffers (a command refers to them by Span), so the caller may reuse its arrays at once,
// and `clear` keeps the buffers' capacity: a canvas redrawn every frame stops allocating.
class Graphics : public core::Object {
  VELLUM_CLASS(Graphics)
 public:
  static constexpr double NO_LINE = std::numeric_limits<double>::quiet_NaN();

  // A run of values in one of the graphics' buffers.
  struct Span {
    uint32_t offset = 0;
    uint32_t count = 0;
    bool operator==(const Span&) const = default;
  };
  struct Gradient {
    GradientType type = GradientType::LINEAR;
    Span colors;  // colours() buffer, 0xRRGGBB
    Span alphas;  // reals(), 0 … 1
    Span ratios;  // reals(), 0 … 255
    std::optional<geom::Matrix> matrix;
    SpreadMethod spreadMethod = SpreadMethod::PAD;
    InterpolationMethod interpolationMethod = InterpolationMethod::RGB;
    double focalPointRatio = 0;
    bool operator==(const Gradient&) const = default;
  };

  struct BeginFill {
    uint32_t color;  // 0xRRGGBB
    double alpha;
    bool operator==(const BeginFill&) const = default;
  };
  struct BeginBitmapFill {
    core::Ref<BitmapData> bitmap;
    std::optional<geom::Matrix> matrix;
    bool repeat;
    bool smooth;
    bool operator==(const BeginBitmapFill&) const = default;
  };
  struct BeginGradientFill {
    Gradient gradient;
    bool operator==(const BeginGradientFill&) const = default;
  };
  // A thickness of NaN switches the line off.
  struct LineStyle {
    double thickness;
    uint32_t color;
    double alpha;
    bool pixelHinting;
    LineScaleMode scaleMode;
    CapsStyle caps;
    JointStyle joints;
    double miterLimit;
    bool operator==(const LineStyle&) const = default;
  };
  struct LineGradientStyle {
    Gradient gradient;
    bool operator==(const LineGradientStyle&) const = default;
  };
  struct MoveTo {
    double x, y;
    bool operator==(const MoveTo&) const = default;
  };
  struct LineTo {
    double x, y;
    bool operator==(const LineTo&) const = default;
  };
  // Quadratic Bézier from the pen through the control point's pull to the anchor.
  struct CurveTo {
    double controlX, controlY, anchorX, anchorY;
    bool operator==(const CurveTo&) const = default;
  };
  struct CubicCurveTo {
    double controlX1, controlY1, controlX2, controlY2, anchorX, anchorY;
    bool operator==(const CubicCurveTo&) const = default;
  };
  struct DrawRect {
    double x, y, width, height;
    bool operator==(const DrawRect&) const = default;
  };
  struct DrawRoundRect {
    double x, y, width, height, ellipseWidth, ellipseHeight;
    bool operator==(const DrawRoundRect&) const = default;
  };
  struct DrawCircle {
    double x, y, radius;
    bool operator==(const DrawCircle&) const = default;
  };
  // Takes its bounding box.
  struct DrawEllipse {
    double x, y, width, height;
    bool operator==(const DrawEllipse&) const = default;
  };
  // Positions in pairs (reals), vertex numbers in threes (ints; none: every three vertices),
  // texture coordinates as fractions of the bitmap fill (reals, pairs or triples). Drawn with
  // the current bitmap fill; no colours, offsets or blend mode.
  struct DrawTriangles {
    Span vertices, indices, uvtData;
    TriangleCulling culling;
    bool operator==(const DrawTriangles&) const = default;
  };
  // Tile records laid out as the flags say (see Tilesheet::recordLayout).
  struct DrawTiles {
    core::Ref<Tilesheet> sheet;
    Span data;
    bool smooth;
    int32_t flags;
    bool operator==(const DrawTiles&) const = default;
  };
  struct EndFill {
    bool operator==(const EndFill&) const = default;
  };

  using Command =
      std::variant<BeginFill, BeginBitmapFill, BeginGradientFill, LineStyle, LineGradientStyle,
                   MoveTo, LineTo, CurveTo, CubicCurveTo, DrawRect, DrawRoundRect, DrawCircle,
                   DrawEllipse, DrawTriangles, DrawTiles, EndFill>;

  // Drops every command, the line style and the fill.
  void clear();
  void beginFill(uint32_t color = 0, double alpha = 1);
  void beginBitmapFill(const core::Ref<BitmapData>& bitmap,
                       const std::optional<geom::Matrix>& matrix = std::nullopt, bool repeat = true,
                       bool smooth = false);
  // Colours, alphas and ratios pair up by index; extra entries of a longer array are dropped.
  void beginGradientFill(GradientType type, std::span<const uint32_t> colors,
                         std::span<const double> alphas, std::span<const double> ratios,
                         const std::optional<geom::Matrix>& matrix = std::nullopt,
                         SpreadMethod spreadMethod = SpreadMethod::PAD,
                         InterpolationMethod interpolationMethod = InterpolationMethod::RGB,
                         double focalPointRatio = 0);
  void lineStyle(double thickness = NO_LINE, uint32_t color = 0, double alpha = 1,
                 bool pixelHinting = false, LineScaleMode scaleMode = LineScaleMode::NORMAL,
                 CapsStyle caps = CapsStyle::ROUND, JointStyle joints = JointStyle::ROUND,
                 double miterLimit = 3);
  void lineGradientStyle(GradientType type, std::span<const uint32_t> colors,
                         std::span<const double> alphas, std::span<const double> ratios,
                         const std::optional<geom::Matrix>& matrix = std::nullopt,
                         SpreadMethod spreadMethod = SpreadMethod::PAD,
                         InterpolationMethod interpolationMethod = InterpolationMethod::RGB,
                         double focalPointRatio = 0);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double controlX, double controlY, double anchorX, double anchorY);
  void cubicCurveTo(double controlX1, double controlY1, double controlX2, double controlY2,
                    double anchorX, double anchorY);
  void drawRect(double x, double y, double width, double height);
  // An ellipse height of NaN takes the ellipse width.
  void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                     double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
  void drawCircle(double x, double y, double radius);
  void drawEllipse(double x, double y, double width, double height);
  void drawTriangles(std::span<const double> vertices, std::span<const int32_t> indices = {},
                     std::span<const double> uvtData = {},
                     TriangleCulling culling = TriangleCulling::NONE);
  // Records the first `count` values of `data` (all of them when count is negative or larger).
  // Usually called through Tilesheet::drawTiles.
  void drawTiles(const core::Ref<Tilesheet>& sheet, std::span<const double> data,
                 bool smooth = false, int32_t flags = 0, int32_t count = -1);
  // As drawTiles, but the values may be taken over instead of copied: while the graphics hold
  // no other reals, `buffer` is swapped with their spare one, so a batch refilled every frame
  // is handed on without a copy and, once both buffers have grown, without allocating.
  // Afterwards `buffer` is empty (its values are the graphics' now), keeping some capacity.
  void drawTilesTaking(const core::Ref<Tilesheet>& sheet, std::vector<double>& buffer,
                       bool smooth = false, int32_t flags = 0, int32_t count = -1);
  void endFill();

  // For the rasteriser.
  const std::vector<Command>& commands() const { return _commands; }
  std::span<const double> reals(Span s) const { return slice(_reals, s); }
  std::span<const int32_t> ints(Span s) const { return slice(_ints, s); }
  std::span<const uint32_t> colours(Span s) const { return slice(_colours, s); }
  // A redraw that ends with the commands it replaced is no change: between the two calls the
  // calls do not mark the display changed (DisplayChange), and endRedraw compares what was
  // drawn since the redraw's clear with what the clear took away, marking when they differ.
  // For a canvas drawn afresh every frame, such as a camera's in tile mode, so an unchanged
  // picture is not composed again. Kept commands cost no allocation once both lists have grown.
  void beginRedraw();
  void endRedraw();

  // Bumped by every call, so a renderer can tell whether its cache is current.
  uint64_t version() const { return _version; }

  // The area the recorded shapes cover, strokes included; none when nothing was drawn.
  std::optional<geom::Rectangle> bounds() const;

 private:
  template <typename T>
  static std::span<const T> slice(const std::vector<T>& v, Span s) {
    if (size_t(s.offset) + s.count > v.size()) return {};
    return std::span<const T>(v.data() + s.offset, s.count);
  }
  template <typename T>
  static Span append(std::vector<T>& v, std::span<const T> values) {
    Span s{static_cast<uint32_t>(v.size()), static_cast<uint32_t>(values.size())};
    v.insert(v.end(), values.begin(), values.end());
    return s;
  }
  Gradient makeGradient(GradientType type, std::span<const uint32_t> colors,
                        std::span<const double> alphas, std::span<const double> ratios,
                        const std::optional<geom::Matrix>& matrix, SpreadMethod spreadMethod,
                        InterpolationMethod interpolationMethod, double focalPointRatio);
  void add(Command c);

  std::vector<Command> _commands;
  std::vector<double> _reals;
  std::vector<int32_t> _ints;
  std::vector<uint32_t> _colours;
  uint64_t _version = 0;
  // During a redraw: what its clear took away, to compare with what is drawn after it.
  std::vector<Command> _keptCommands;
  std::vector<double> _keptReals;
  std::vector<int32_t> _keptInts;
  std::vector<uint32_t> _keptColours;
  bool _redrawing = false;
  bool _redrawCleared = false;
  // Drawn in the redraw before its clear: the kept list is not what was shown.
  bool _redrawDirty = false;
  uint64_t _redrawFrom = 0;
  mutable std::optional<geom::Rectangle> _bounds;
  mutable bool _boundsValid = true;
};

}  // namespace vellum::display
