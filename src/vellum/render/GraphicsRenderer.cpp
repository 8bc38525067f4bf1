#include "vellum/render/GraphicsRenderer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

#include "vellum/core/Num.h"
#include "vellum/display/Tilesheet.h"

namespace vellum::render {

namespace {

using display::Graphics;

LineCap capOf(display::CapsStyle c) {
  switch (c) {
    case display::CapsStyle::NONE:
      return LineCap::NONE;
    case display::CapsStyle::SQUARE:
      return LineCap::SQUARE;
    default:
      return LineCap::ROUND;
  }
}

LineJoin joinOf(display::JointStyle j) {
  switch (j) {
    case display::JointStyle::MITER:
      return LineJoin::MITER;
    case display::JointStyle::BEVEL:
      return LineJoin::BEVEL;
    default:
      return LineJoin::ROUND;
  }
}

LineScale scaleOf(display::LineScaleMode m) {
  switch (m) {
    case display::LineScaleMode::NONE:
      return LineScale::NONE;
    case display::LineScaleMode::VERTICAL:
      return LineScale::VERTICAL;
    case display::LineScaleMode::HORIZONTAL:
      return LineScale::HORIZONTAL;
    default:
      return LineScale::NORMAL;
  }
}

SpreadMethod spreadOf(display::SpreadMethod s) {
  switch (s) {
    case display::SpreadMethod::REFLECT:
      return SpreadMethod::REFLECT;
    case display::SpreadMethod::REPEAT:
      return SpreadMethod::REPEAT;
    default:
      return SpreadMethod::PAD;
  }
}

// Caches of graphics that no longer exist are dropped once the map holds this many.
constexpr size_t CACHE_SWEEP = 64;

}  // namespace

void GraphicsRenderer::render(const Graphics& graphics, display::BitmapData& target,
                              const display::PixelRect& clip, const geom::Matrix& matrix,
                              const geom::ColorTransform* colorTransform, display::BlendMode mode,
                              bool smoothing) {
  const auto& commands = graphics.commands();
  if (commands.empty() || clip.empty()) return;
  _graphics = &graphics;
  _colorTransform = colorTransform && !colorTransform->isIdentity() ? colorTransform : nullptr;
  _clip = clip.intersect(target.bounds());
  if (_clip.empty()) return;
  _mode = mode;
  _smoothing = smoothing;
  _canvas.set_target(&target);
  _canvas.set_clip(_clip.toRectangle());
  _canvas.set_matrix(matrix);
  _canvas.set_alpha(1);
  _canvas.set_colorTransform(_colorTransform);
  _canvas.set_blendMode(mode);

  _filling = false;
  _fill.clear();
  _lineOn = false;
  _strokeOpen = false;
  _strokeCount = 0;
  _pen = {};

  for (size_t index = 0; index < commands.size(); ++index) {
    std::visit(
        [&](const auto& c) {
          using C = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<C, Graphics::BeginFill>) {
            beginFill(Paint::solid(c.color, c.alpha));
          } else if constexpr (std::is_same_v<C, Graphics::BeginBitmapFill>) {
            beginFill(Paint::bitmap(c.bitmap, c.matrix.value_or(geom::Matrix()), c.repeat,
                                    c.smooth || _smoothing));
          } else if constexpr (std::is_same_v<C, Graphics::BeginGradientFill>) {
            beginFill(gradient(graphics, index, c.gradient));
          } else if constexpr (std::is_same_v<C, Graphics::EndFill>) {
            if (fillHiddenBy(graphics, index + 1, target, matrix)) _fill.clear();
            flush();
            _filling = false;
          } else if constexpr (std::is_same_v<C, Graphics::LineStyle>) {
            _strokeOpen = false;
            _lineOn = !std::isnan(c.thickness);
            if (_lineOn) {
              _lineStyle.thickness = c.thickness;
              _lineStyle.caps = capOf(c.caps);
              _lineStyle.joints = joinOf(c.joints);
              _lineStyle.miterLimit = c.miterLimit;
              _lineStyle.scaleMode = scaleOf(c.scaleMode);
              _linePaint = Paint::solid(c.color, c.alpha);
            }
          } else if constexpr (std::is_same_v<C, Graphics::LineGradientStyle>) {
            // Keeps the thickness and shape of the current line; paints it with the gradient.
            _strokeOpen = false;
            if (_lineOn) _linePaint = gradient(graphics, index, c.gradient);
          } else if constexpr (std::is_same_v<C, Graphics::MoveTo>) {
            if (_filling) _fill.moveTo(c.x, c.y);
            if (Path* s = strokePath()) s->moveTo(c.x, c.y);
            moved({c.x, c.y});
          } else if constexpr (std::is_same_v<C, Graphics::LineTo>) {
            if (_filling) _fill.lineTo(c.x, c.y);
            if (Path* s = strokePath()) s->lineTo(c.x, c.y);
            moved({c.x, c.y});
          } else if constexpr (std::is_same_v<C, Graphics::CurveTo>) {
            if (_filling) _fill.curveTo(c.controlX, c.controlY, c.anchorX, c.anchorY);
            if (Path* s = strokePath()) s->curveTo(c.controlX, c.controlY, c.anchorX, c.anchorY);
            moved({c.anchorX, c.anchorY});
          } else if constexpr (std::is_same_v<C, Graphics::CubicCurveTo>) {
            if (_filling)
              _fill.cubicCurveTo(c.controlX1, c.controlY1, c.controlX2, c.controlY2, c.anchorX,
                                 c.anchorY);
            if (Path* s = strokePath())
              s->cubicCurveTo(c.controlX1, c.controlY1, c.controlX2, c.controlY2, c.anchorX,
                              c.anchorY);
            moved({c.anchorX, c.anchorY});
          } else if constexpr (std::is_same_v<C, Graphics::DrawRect>) {
            if (_filling) _fill.addRect(c.x, c.y, c.width, c.height);
            if (Path* s = strokePath()) s->addRect(c.x, c.y, c.width, c.height);
            moved({c.x, c.y});
          } else if constexpr (std::is_same_v<C, Graphics::DrawRoundRect>) {
            if (_filling)
              _fill.addRoundRect(c.x, c.y, c.width, c.height, c.ellipseWidth, c.ellipseHeight);
            if (Path* s = strokePath())
              s->addRoundRect(c.x, c.y, c.width, c.height, c.ellipseWidth, c.ellipseHeight);
            moved({c.x, c.y});
          } else if constexpr (std::is_same_v<C, Graphics::DrawCircle>) {
            if (_filling) _fill.addCircle(c.x, c.y, c.radius);
            if (Path* s = strokePath()) s->addCircle(c.x, c.y, c.radius);
            moved({c.x + c.radius, c.y});
          } else if constexpr (std::is_same_v<C, Graphics::DrawEllipse>) {
            if (_filling) _fill.addEllipse(c.x, c.y, c.width, c.height);
            if (Path* s = strokePath()) s->addEllipse(c.x, c.y, c.width, c.height);
            moved({c.x, c.y});
          } else if constexpr (std::is_same_v<C, Graphics::DrawTriangles>) {
            // Drawn in command order: what came before is put down first.
            flush();
            if (_filling)
              _canvas.drawTriangles(graphics.reals(c.vertices), graphics.ints(c.indices),
                                    graphics.reals(c.uvtData),
                                    static_cast<TriangleCulling>(c.culling), _fillPaint);
          } else if constexpr (std::is_same_v<C, Graphics::DrawTiles>) {
            if (fillHiddenBy(graphics, index, target, matrix)) _fill.clear();
            flush();
            if (c.sheet)
              _tiles.draw(target, _clip, *c.sheet, graphics.reals(c.data), c.flags,
                          c.smooth || _smoothing, matrix, _colorTransform, _mode);
          }
        },
        commands[index]);
  }
  flush();
  _canvas.set_target(nullptr);
  _graphics = nullptr;
}

bool GraphicsRenderer::fillHiddenBy(const Graphics& graphics, size_t from,
                                    display::BitmapData& target, const geom::Matrix& matrix) {
  // A fill of whole pixels that a tile drawn soon after paints over opaque is never seen (a
  // camera's backdrop under a full-window picture): a pass over the frame saved. The batches
  // drawn between change each pixel by what it held alone, so the covering tile hides what
  // they made of the fill too; one that reads the target, or any other drawing, ends the look.
  constexpr size_t ASKED = 8;
  const auto& commands = graphics.commands();
  PixelBox box;
  if (!_filling || _fill.empty() || _strokeCount > 0 || from >= commands.size() ||
      !std::holds_alternative<Graphics::DrawTiles>(commands[from]) ||
      !_canvas.fillsPixelRect(_fill, _fillPaint, box))
    return false;
  const display::PixelRect rect{box.x0, box.y0, box.x1, box.y1};
  for (size_t i = from; i < commands.size() && i < from + ASKED; ++i) {
    const auto* tiles = std::get_if<Graphics::DrawTiles>(&commands[i]);
    if (!tiles || !tiles->sheet || !tiles->sheet->get_bitmapData() ||
        tiles->sheet->get_bitmapData().get() == &target)
      return false;
    if (_tiles.coversOpaque(target, _clip, *tiles->sheet, graphics.reals(tiles->data),
                            tiles->flags, matrix, _colorTransform, _mode, rect))
      return true;
  }
  return false;
}

void GraphicsRenderer::beginFill(const Paint& paint) {
  flush();
  _filling = true;
  _fillPaint = paint;
  _fill.clear();
  _fill.moveTo(_pen.x, _pen.y);
}

void GraphicsRenderer::flush() {
  if (_filling && !_fill.empty()) _canvas.fillPath(_fill, _fillPaint, FillRule::EVEN_ODD);
  _fill.clear();
  // The next fill's outline starts where the pen is.
  if (_filling) _fill.moveTo(_pen.x, _pen.y);
  flushStrokes();
}

void GraphicsRenderer::flushStrokes() {
  for (size_t i = 0; i < _strokeCount; ++i) {
    const Stroke& s = _strokes[i];
    _canvas.strokePath(s.path, s.style, s.paint);
  }
  _strokeCount = 0;
  _strokeOpen = false;
}

Path* GraphicsRenderer::strokePath() {
  if (!_lineOn) return nullptr;
  if (!_strokeOpen) {
    if (_strokeCount == _strokes.size()) _strokes.emplace_back();
    Stroke& s = _strokes[_strokeCount++];
    s.path.clear();
    s.path.moveTo(_pen.x, _pen.y);
    s.style = _lineStyle;
    s.paint = _linePaint;
    _strokeOpen = true;
  }
  return &_strokes[_strokeCount - 1].path;
}

const Paint& GraphicsRenderer::gradient(const Graphics& graphics, size_t index,
                                        const Graphics::Gradient& g) {
  auto it = _paintCache.find(&graphics);
  if (it != _paintCache.end() &&
      (it->second.owner.expired() || it->second.owner.lock().get() != &graphics ||
       it->second.version != graphics.version())) {
    // Another drawing, or this one changed: start over.
    it->second.paints.clear();
    it->second.owner = graphics.weak_from_this();
    it->second.version = graphics.version();
  }
  if (it == _paintCache.end()) {
    if (_paintCache.size() >= CACHE_SWEEP)
      std::erase_if(_paintCache, [](const auto& e) { return e.second.owner.expired(); });
    PaintCache fresh;
    fresh.owner = graphics.weak_from_this();
    fresh.version = graphics.version();
    it = _paintCache.emplace(&graphics, std::move(fresh)).first;
  }
  auto& paints = it->second.paints;
  if (paints.size() <= index) paints.resize(graphics.commands().size());
  Paint& p = paints[index];
  if (p.kind() != Paint::Kind::LINEAR_GRADIENT) {
    // Radial gradients have no rasteriser of their own yet; they are laid out as linear ones.
    const auto colours = graphics.colours(g.colors);
    const auto alphas = graphics.reals(g.alphas);
    const auto ratios = graphics.reals(g.ratios);
    std::vector<uint32_t> c(colours.begin(), colours.end());
    std::vector<double> a(alphas.begin(), alphas.end());
    std::vector<int32_t> r;
    r.reserve(ratios.size());
    for (double v : ratios) r.push_back(core::Num::toInt(std::clamp(v, 0.0, 255.0), 0));
    p = Paint::linearGradient(c, a, r, g.matrix.value_or(geom::Matrix()), spreadOf(g.spreadMethod),
                              g.interpolationMethod == display::InterpolationMethod::LINEAR_RGB
                                  ? ColorInterpolation::LINEAR_RGB
                                  : ColorInterpolation::RGB);
  }
  return p;
}

}  // namespace vellum::render
