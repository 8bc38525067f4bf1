/*
 * Replays a drawing's command list onto a bitmap. Path commands build up one fill outline and a
 * list of strokes; flush paints the fill with the strokes above it before a new fill, triangles or
 * tiles, and at the end. Two savings rest on tile batches: findHidden works out what later batches
 * cover opaque, so fills can be trimmed or dropped, and underSplit with sameUnder recognises an
 * unchanged picture below the last batch, which render then copies back. The methods share the
 * state that render sets up first.
 */
#include "vellum/render/GraphicsRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <variant>

#include "vellum/core/Num.h"
#include "vellum/display/Tilesheet.h"

namespace vellum::render {

namespace {

using display::Graphics;

// This and the three converters after it send a value without a case of its own to the default:
// ROUND for caps and joints, NORMAL for scales, PAD for spreads.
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

// _clip, _mode, _smoothing and _colorTransform must hold this call's values before findHidden,
// underSplit and sameUnder read them. A drawing whose lower part stays the same goes through three
// stages: the first call records it, the second may draw it in full and store the pixels, and
// later ones copy them and run only the last command.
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
  findHidden(graphics, target, matrix);

  // A still screen under a moving cover: its picture is copied back, but where the cover
  // paints opaque, and only the last batch drawn.
  size_t from = 0;
  bool keep = false;
  _lookEnd = commands.size();
  if (const size_t split = _colorTransform || mode != display::BlendMode::Normal
                               ? 0
                               : underSplit(graphics, target, matrix)) {
    if (sameUnder(graphics, split, target, matrix)) {
      if (_under.kept) {
        // Entry split - 1 looks only at the commands after it, so this is what the last batch
        // covers. Those pixels are not copied and hold old content until that batch paints them.
        const display::PixelRect& hidden = _hiddenAt[split - 1];
        _clip.forEachOutside(hidden, [&](const display::PixelRect& p) {
          for (int32_t y = p.y0; y < p.y1; ++y)
            std::memcpy(target.row(y) + p.x0, _under.picture->row(y) + p.x0,
                        static_cast<size_t>(p.width()) * sizeof(uint32_t));
        });
        target.touch();
        // On a clip of 800 by 600, 480000 pixels, the picture is kept only when the cover hides
        // fewer than 120000.
        from = split;
      } else if (_hiddenAt[split - 1].area() * 4 < _clip.area()) {
        // Still for a second frame: drawn whole this once, and kept, the backdrop too; not
        // while the cover hides much of it, where drawing the rest costs less.
        keep = true;
        // _lookEnd keeps fillHiddenBy from seeing the last batch, and the emptied rectangles give
        // flush and the tile batches nothing to leave out. Pixels skipped here would be missing
        // from the stored picture once the cover moves.
        _lookEnd = split;
        for (size_t i = 0; i < split; ++i) _hiddenAt[i] = display::PixelRect();
      }
    }
  }

  for (size_t index = from; index < commands.size(); ++index) {
    // Nothing is pending at this point: the backdrop was flushed at its EndFill and tiles go
    // straight to the target, so the rows hold the full picture below the last batch.
    if (keep && index == _under.count) {
      // Only the clip is ever copied back, and it is written whole here.
      if (!_under.picture) _under.picture = core::make<display::BitmapData>(0, 0);
      if (_under.picture->width() != target.width() || _under.picture->height() != target.height())
        _under.picture->init(target.width(), target.height(), true, 0);
      for (int32_t y = _clip.y0; y < _clip.y1; ++y)
        std::memcpy(_under.picture->row(y) + _clip.x0, target.row(y) + _clip.x0,
                    static_cast<size_t>(_clip.width()) * sizeof(uint32_t));
      _under.kept = true;
    }
    _hidden = _hiddenAt[index];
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
            // A cleared outline makes the flush paint nothing. The search starts after this
            // command; for DrawTiles it starts at the batch itself, which may be the one that
            // covers.
            if (fillHiddenBy(graphics, index + 1, target, matrix)) _fill.clear();
            flush();
            _filling = false;
          } else if constexpr (std::is_same_v<C, Graphics::LineStyle>) {
            // Ending the open stroke makes the next segment start a new one with the new style,
            // while strokes already begun keep theirs. A NaN thickness turns lines off.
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
            // strokePath runs before moved, so a stroke opened here starts where the previous
            // command left the pen.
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
            // An open fill stays open across the batch: flush paints what it has so far and starts
            // a new outline at the pen, with the same paint.
            flush();
            if (c.sheet)
              _tiles.draw(target, _clip, *c.sheet, graphics.reals(c.data), c.flags,
                          c.smooth || _smoothing, matrix, _colorTransform, _mode, _hidden);
          }
        },
        commands[index]);
  }
  _hidden = display::PixelRect();
  flush();
  _canvas.set_target(nullptr);
  _graphics = nullptr;
}

// Tells whether one single batch among the next few covers the pending fill whole, in which case
// the callers clear _fill before flushing; flush itself deals with fills covered in part. With
// from at 3, at most commands 3 to 10 are checked.
bool GraphicsRenderer::fillHiddenBy(const Graphics& graphics, size_t from,
                                    display::BitmapData& target, const geom::Matrix& matrix) {
  // A fill of whole pixels that a tile drawn soon after paints over opaque is never seen (a
  // camera's backdrop under a full-window picture): a pass over the frame saved. The batches
  // drawn between change each pixel by what it held alone, so the covering tile hides what
  // they made of the fill too; one that reads the target, or any other drawing, ends the look.
  constexpr size_t ASKED = 8;
  const auto& commands = graphics.commands();
  PixelBox box;
  // EndFill passes index + 1, which can equal the number of commands, so the test against _lookEnd
  // has to come before commands[from] is read.
  if (!_filling || _fill.empty() || _strokeCount > 0 || from >= _lookEnd ||
      !std::holds_alternative<Graphics::DrawTiles>(commands[from]) ||
      !_canvas.fillsPixelRect(_fill, _fillPaint, box))
    return false;
  const display::PixelRect rect{box.x0, box.y0, box.x1, box.y1};
  for (size_t i = from; i < _lookEnd && i < from + ASKED; ++i) {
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

// Walks backwards, so that entry i holds an area that commands after i paint opaque; it is stored
// before command i is looked at, so no command hides itself. Only the larger rectangle is kept,
// since two together need not form one: with batches at 3 and 5 covering 100 and 400 pixels,
// entries 0 to 4 hold the second.
void GraphicsRenderer::findHidden(const Graphics& graphics, display::BitmapData& target,
                                  const geom::Matrix& matrix) {
  const auto& commands = graphics.commands();
  _hiddenAt.assign(commands.size(), display::PixelRect());
  display::PixelRect hidden;
  for (size_t i = commands.size(); i-- > 0;) {
    _hiddenAt[i] = hidden;
    if (const auto* tiles = std::get_if<Graphics::DrawTiles>(&commands[i])) {
      if (!tiles->sheet) continue;
      // A batch that reads the target shows what was drawn before it.
      if (tiles->sheet->get_bitmapData().get() == &target) {
        hidden = {};
        continue;
      }
      const display::PixelRect cover =
          _tiles.opaqueCover(target, _clip, *tiles->sheet, graphics.reals(tiles->data),
                             tiles->flags, tiles->smooth || _smoothing, matrix, _colorTransform,
                             _mode);
      if (cover.area() > hidden.area()) hidden = cover;
    } else if (const auto* fill = std::get_if<Graphics::BeginBitmapFill>(&commands[i])) {
      if (fill->bitmap.get() == &target) hidden = {};
    }
  }
}

// Gives the index of the last batch, or 0 when the list has another shape. Five commands are the
// least: fill, rectangle, end, one batch to keep and one above it.
size_t GraphicsRenderer::underSplit(const Graphics& graphics, const display::BitmapData& target,
                                    const geom::Matrix& matrix) const {
  // A backdrop filled opaque over every pixel of the clip, through a matrix that only scales
  // and moves, so that what lay under it does not matter; then tile batches alone, none
  // drawn from the target.
  const auto& c = graphics.commands();
  if (c.size() < 5 || matrix.b != 0 || matrix.c != 0 || !(matrix.a > 0) || !(matrix.d > 0))
    return 0;
  const auto* fill = std::get_if<Graphics::BeginFill>(&c[0]);
  const auto* rect = std::get_if<Graphics::DrawRect>(&c[1]);
  if (!fill || fill->alpha != 1 || !rect || !std::holds_alternative<Graphics::EndFill>(c[2]))
    return 0;
  const double x0 = matrix.a * rect->x + matrix.tx, y0 = matrix.d * rect->y + matrix.ty;
  const double x1 = matrix.a * (rect->x + rect->width) + matrix.tx;
  const double y1 = matrix.d * (rect->y + rect->height) + matrix.ty;
  // The negated test also fails for a NaN edge. A rectangle of 400 by 300 at the origin under
  // scale 2 spans 0 to 800 and 0 to 600, enough for a clip of that size.
  if (!(x0 <= _clip.x0 && y0 <= _clip.y0 && x1 >= _clip.x1 && y1 >= _clip.y1)) return 0;
  for (size_t i = 3; i < c.size(); ++i) {
    const auto* tiles = std::get_if<Graphics::DrawTiles>(&c[i]);
    if (!tiles || !tiles->sheet || !tiles->sheet->get_bitmapData() ||
        tiles->sheet->get_bitmapData().get() == &target)
      return 0;
  }
  return c.size() - 1;
}

// Compares what decides the pixels below the last batch with the one record held; on a difference
// it stores the new state and returns false, so drawings that alternate never match. The last
// batch's own values are left out, which lets it move without losing the picture. The weak owners
// tell a new object at an old address from the recorded one.
bool GraphicsRenderer::sameUnder(const Graphics& graphics, size_t split,
                                 display::BitmapData& target, const geom::Matrix& matrix) {
  Under& u = _under;
  const auto& c = graphics.commands();
  const auto& last = std::get<Graphics::DrawTiles>(c[split]);
  // The values the commands before the last batch read lie before its own.
  const auto reals = graphics.reals(Graphics::Span{0, last.data.offset});
  bool same = u.known && u.graphics == &graphics && !u.owner.expired() &&
              u.owner.lock().get() == &graphics && u.target == &target && !u.targetOwner.expired() &&
              u.width == target.width() && u.height == target.height() &&
              u.transparent == target.transparent() && u.clip == _clip &&
              u.matrix == matrix && u.smoothing == _smoothing && u.count == split &&
              reals.size() == last.data.offset && u.reals.size() == reals.size() &&
              std::equal(reals.begin(), reals.end(), u.reals.begin()) &&
              std::equal(c.begin(), c.begin() + static_cast<ptrdiff_t>(split), u.commands.begin(),
                         u.commands.end());
  if (same) {
    size_t b = 0;
    // underSplit has made sure that these commands are batches with a sheet and a bitmap, so they
    // are read unchecked. A bitmap counts as unchanged only when both the object and its version
    // match.
    for (size_t i = 3; i < split && same; ++i, ++b) {
      const auto& bitmap = std::get<Graphics::DrawTiles>(c[i]).sheet->get_bitmapData();
      same = b < u.bitmaps.size() && u.bitmaps[b].first == bitmap &&
             u.bitmaps[b].second == bitmap->version();
    }
  }
  if (same) return true;
  u.graphics = &graphics;
  u.owner = graphics.weak_from_this();
  u.target = &target;
  u.targetOwner = target.weak_from_this();
  u.width = target.width();
  u.height = target.height();
  u.transparent = target.transparent();
  u.clip = _clip;
  u.matrix = matrix;
  u.smoothing = _smoothing;
  u.count = split;
  u.commands.assign(c.begin(), c.begin() + static_cast<ptrdiff_t>(split));
  u.reals.assign(reals.begin(), reals.end());
  u.bitmaps.clear();
  for (size_t i = 3; i < split; ++i) {
    const auto& bitmap = std::get<Graphics::DrawTiles>(c[i]).sheet->get_bitmapData();
    u.bitmaps.emplace_back(bitmap, bitmap->version());
  }
  // A target without a shared owner gives an expired weak pointer. Its address alone proves
  // nothing later, so such a record never matches.
  u.known = !u.targetOwner.expired();
  u.kept = false;
  return false;
}

// flush comes first because it paints the earlier outline with the old _fillPaint and tests the
// old _filling.
void GraphicsRenderer::beginFill(const Paint& paint) {
  flush();
  _filling = true;
  _fillPaint = paint;
  _fill.clear();
  _fill.moveTo(_pen.x, _pen.y);
}

// Paints the pending fill, then the strokes over it, and leaves an open fill ready to go on. Whole
// pixels let the part under _hidden be cut away exactly: a box of 100 by 100 whose upper 60 rows
// are hidden is painted only in rows 60 to 99.
void GraphicsRenderer::flush() {
  PixelBox box;
  if (_filling && !_fill.empty() && _strokeCount == 0 && !_hidden.empty() &&
      _canvas.fillsPixelRect(_fill, _fillPaint, box)) {
    // A fill of whole pixels is painted only outside what a later batch covers.
    display::PixelRect(box.x0, box.y0, box.x1, box.y1)
        .forEachOutside(_hidden, [&](const display::PixelRect& piece) {
          _canvas.set_clip(piece.intersect(_clip).toRectangle());
          _canvas.fillPath(_fill, _fillPaint, FillRule::EVEN_ODD);
        });
    // The pieces narrowed the canvas clip; strokes and later commands need the full one back.
    _canvas.set_clip(_clip.toRectangle());
  } else if (_filling && !_fill.empty()) {
    _canvas.fillPath(_fill, _fillPaint, FillRule::EVEN_ODD);
  }
  _fill.clear();
  // The next fill's outline starts where the pen is.
  if (_filling) _fill.moveTo(_pen.x, _pen.y);
  flushStrokes();
}

// Strokes are painted in the order they were begun. Resetting the count instead of clearing the
// list lets strokePath reuse the entries.
void GraphicsRenderer::flushStrokes() {
  for (size_t i = 0; i < _strokeCount; ++i) {
    const Stroke& s = _strokes[i];
    _canvas.strokePath(s.path, s.style, s.paint);
  }
  _strokeCount = 0;
  _strokeOpen = false;
}

// Opens a stroke only when a path command asks for one, so a style change by itself adds none.
// Style and paint are copied in, as later commands may change them before flushStrokes runs. Null
// means lines are off.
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

// Paints are cached per drawing and command index and built on first use. The returned reference
// points into the cache; the callers in render copy the paint at once.
const Paint& GraphicsRenderer::gradient(const Graphics& graphics, size_t index,
                                        const Graphics::Gradient& g) {
  auto it = _paintCache.find(&graphics);
  // The key is only an address, so the owner is checked as well. A drawing with no shared owner
  // counts as expired each time and has its paints rebuilt.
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
    // A ratio of 300 becomes 255 and one of -5 becomes 0.
    for (double v : ratios) r.push_back(core::Num::toInt(std::clamp(v, 0.0, 255.0), 0));
    p = Paint::linearGradient(c, a, r, g.matrix.value_or(geom::Matrix()), spreadOf(g.spreadMethod),
                              g.interpolationMethod == display::InterpolationMethod::LINEAR_RGB
                                  ? ColorInterpolation::LINEAR_RGB
                                  : ColorInterpolation::RGB);
  }
  return p;
}

}  // namespace vellum::render
