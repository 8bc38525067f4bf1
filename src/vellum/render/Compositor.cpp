#include "vellum/render/Compositor.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "vellum/core/SpanCheck.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/DisplayObject.h"
#include "vellum/display/DisplayObjectContainer.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Shape.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/filters/BitmapFilter.h"
#include "vellum/render/RowBands.h"
#include "vellum/text/TextField.h"

namespace vellum::render {

namespace {

using display::BitmapData;
using display::BlendMode;
using display::DisplayObject;
using display::PixelRect;
using geom::ColorTransform;
using geom::Matrix;
using geom::Rectangle;

constexpr double FAR = 1 << 28;
constexpr int32_t FAR_PIXEL = 1 << 28;

bool finite(const Matrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

// The pixels whose centres lie inside the rectangle: [ceil(x − ½), ceil(x + w − ½)).
PixelRect centreRule(const Rectangle& r) {
  if (!(r.width > 0) || !(r.height > 0)) return {};
  auto edge = [](double v) { return PixelRect::coord(std::ceil(std::clamp(v, -FAR, FAR) - 0.5)); };
  return {edge(r.x), edge(r.y), edge(r.x + r.width), edge(r.y + r.height)};
}

// The pixels the rectangle touches at all, one more on each side for anti-aliased edges.
PixelRect touched(const Rectangle& r) {
  if (!(r.width >= 0) || !(r.height >= 0)) return {};
  auto lo = [](double v) { return PixelRect::coord(std::floor(std::clamp(v, -FAR, FAR))) - 1; };
  auto hi = [](double v) { return PixelRect::coord(std::ceil(std::clamp(v, -FAR, FAR))) + 1; };
  return {lo(r.x), lo(r.y), hi(r.x + r.width), hi(r.y + r.height)};
}

// The pixels the rectangle covers any part of.
PixelRect floored(const Rectangle& r) {
  if (!(r.width >= 0) || !(r.height >= 0)) return {};
  auto lo = [](double v) { return PixelRect::coord(std::floor(std::clamp(v, -FAR, FAR))); };
  auto hi = [](double v) { return PixelRect::coord(std::ceil(std::clamp(v, -FAR, FAR))); };
  return {lo(r.x), lo(r.y), hi(r.x + r.width), hi(r.y + r.height)};
}

// Whether every pixel comes out with alpha 0 whatever its own alpha.
bool clearAlpha(const ColorTransform& ct) {
  const double top = std::max(0.0, 255 * ct.alphaMultiplier) + ct.alphaOffset;
  return !(top >= 0.5);
}

// Whether the mode needs the object's children blended together before it applies.
bool groupMode(BlendMode mode) {
  return mode != BlendMode::Normal && mode != BlendMode::Shader;
}

// Where a round of Bitmap's pixel snapping leaves a coordinate.
double snap(double v) {
  return std::floor(v + 0.5);
}

// How far the filters below an object (its own not counted) can carry its children's pixels
// beyond their bounds, as a rectangle around the origin: filters inside filters add up.
PixelRect descendantReach(const DisplayObject& o) {
  PixelRect reach;
  const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&o);
  if (!container) return reach;
  for (const auto& child : container->children()) {
    if (!child || !child->get_visible()) continue;
    PixelRect r = descendantReach(*child);
    if (const auto& filters = child->get_filters())
      for (const auto& f : *filters)
        if (f) r = f->generateRect(r);
    reach = {std::min(reach.x0, r.x0), std::min(reach.y0, r.y0), std::max(reach.x1, r.x1),
             std::max(reach.y1, r.y1)};
  }
  return reach;
}

struct Busy {
  bool& flag;
  size_t& depth;
  size_t saved;
  Busy(bool& f, size_t& d) : flag(f), depth(d), saved(d) { flag = true; }
  ~Busy() {
    flag = false;
    depth = saved;
  }
};

// What the first drawing of an object does to a frame: nothing at all, an opaque colour over
// the pixels of `covered` (what lay under them no longer shows), or anything else.
struct FirstDraw {
  enum Kind { Nothing, Covers, Other } kind = Other;
  PixelRect covered;
};

// A camera or a backdrop starts with one opaque rectangle over the frame, or over the part a
// letterboxed camera's view shows: found here, the stage's own colour under it need not be
// filled. Anything the check does not know of counts as Other, so that the frame is filled as
// usual. `clip` is what the object's drawing may reach.
FirstDraw firstDraw(const DisplayObject& o, const Matrix& parent, PixelRect clip, bool root) {
  if (!root) {
    if (!o.get_visible()) return {FirstDraw::Nothing, {}};
    if (o.get_blendMode() != BlendMode::Normal || !o.colorTransform().isIdentity()) return {};
  }
  if (const auto& filters = o.get_filters())
    for (const auto& f : *filters)
      if (f) return {};
  Matrix m;
  if (!root) {
    m = o.contentMatrix();
    m.concat(parent);
  }
  if (const auto sr = o.get_scrollRect()) {
    // An unturned scroll rectangle (a camera's view) cuts its content as a draw does.
    if (root || !finite(m) || m.b != 0 || m.c != 0) return {};
    clip = clip.intersect(centreRule(m.transformRect(*sr)));
    if (clip.empty()) return {FirstDraw::Nothing, {}};
  }
  const display::Graphics* g = nullptr;
  if (const auto* sprite = dynamic_cast<const display::Sprite*>(&o))
    g = sprite->get_graphics().get();
  else if (const auto* shape = dynamic_cast<const display::Shape*>(&o))
    g = shape->get_graphics().get();
  else if (!dynamic_cast<const display::DisplayObjectContainer*>(&o))
    return {};
  if (g && !g->commands().empty()) {
    // One opaque rectangle, alone in its fill, through a matrix that only scales and moves:
    // it covers the pixels a pixel inside its edges wholly (its edge pixels are blended).
    const auto& c = g->commands();
    const auto* fill = std::get_if<display::Graphics::BeginFill>(&c[0]);
    const auto* rect = c.size() > 1 ? std::get_if<display::Graphics::DrawRect>(&c[1]) : nullptr;
    const bool alone = c.size() == 2 || std::holds_alternative<display::Graphics::EndFill>(c[2]);
    if (!fill || !rect || !alone || fill->alpha != 1 || !finite(m) || m.b != 0 || m.c != 0 ||
        !(m.a > 0) || !(m.d > 0) || !(rect->width > 0) || !(rect->height > 0))
      return {};
    auto in = [](double v) { return PixelRect::coord(std::ceil(std::clamp(v, -FAR, FAR))) + 1; };
    auto out = [](double v) { return PixelRect::coord(std::floor(std::clamp(v, -FAR, FAR))) - 1; };
    const PixelRect covered =
        PixelRect(in(m.a * rect->x + m.tx), in(m.d * rect->y + m.ty),
                  out(m.a * (rect->x + rect->width) + m.tx),
                  out(m.d * (rect->y + rect->height) + m.ty))
            .intersect(clip);
    if (covered.empty()) return {};
    return {FirstDraw::Covers, covered};
  }
  if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&o))
    for (const auto& child : container->children()) {
      if (!child) continue;
      const FirstDraw d = firstDraw(*child, m, clip, false);
      if (d.kind != FirstDraw::Nothing) return d;
    }
  return {FirstDraw::Nothing, {}};
}

}  // namespace

Compositor& Compositor::shared() {
  thread_local Compositor c;
  return c;
}

void Compositor::renderStage(const display::Stage& stage, BitmapData& target) {
  if (target.disposed() || target.width() <= 0 || target.height() <= 0) return;
  const FirstDraw first = firstDraw(stage, Matrix(), target.bounds(), true);
  const uint32_t colour = 0xFF000000u | stage.get_color();
  if (first.kind != FirstDraw::Covers) {
    fillFrame(target, colour);
  } else {
    // Only the bars beside a letterboxed view: a whole fill would also give every row of the
    // frame's store back to one shared row, which the draws then copy out again.
    target.bounds().forEachOutside(first.covered, [&](const PixelRect& bar) {
      target.fillRect(bar.toRectangle(), colour);
    });
  }
  display::DrawParams p;
  p.clip = target.bounds();
  // A frame of the window is one pass: a picture drawn elsewhere than in the last one moved.
  _graphics.beginPass();
  render(stage, target, p);
}

void Compositor::render(const DisplayObject& object, BitmapData& target,
                        const display::DrawParams& params) {
  if (_busy) {
    // Drawn from inside a draw (a filter or a drawing callback): a compositor of its own.
    Compositor nested;
    nested.render(object, target, params);
    return;
  }
  Busy busy(_busy, _depth);
  State s;
  s.target = &target;
  s.smoothing = params.smoothing;
  const PixelRect clip = params.clip.intersect(target.bounds());
  if (clip.empty()) return;
  // The object's own matrix gives way to the draw's; its scroll rectangle still shifts it.
  if (const auto sr = object.get_scrollRect()) {
    s.matrix.setTo(1, 0, 0, 1, -sr->x, -sr->y);
    s.matrix.concat(params.matrix);
  } else {
    s.matrix = params.matrix;
  }
  if (params.colorTransform) s.colorTransform = *params.colorTransform;
  s.tinted = !s.colorTransform.isIdentity();
  drawPrepared(object, s, params.blendMode, clip);
  target.touch();
}

void Compositor::drawObject(const DisplayObject& o, const State& parent) {
  if (!o.get_visible()) return;
  State s;
  s.target = parent.target;
  s.smoothing = parent.smoothing;
  s.matrix = o.contentMatrix();
  s.matrix.concat(parent.matrix);
  s.colorTransform = o.colorTransform();
  if (parent.tinted) s.colorTransform.concat(parent.colorTransform);
  s.tinted = !s.colorTransform.isIdentity();
  drawPrepared(o, s, o.get_blendMode(), parent.clip);
}

void Compositor::drawPrepared(const DisplayObject& o, State& s, BlendMode mode,
                              const PixelRect& outClip) {
  if (!finite(s.matrix)) return;
  // Nothing shows, except that alpha mode takes away what it covers.
  if (mode != BlendMode::Alpha && clearAlpha(s.colorTransform)) return;
  s.clip = outClip;
  bool turnedScroll = false;
  if (const auto sr = o.get_scrollRect()) {
    if (s.matrix.b == 0 && s.matrix.c == 0)
      s.clip = s.clip.intersect(centreRule(s.matrix.transformRect(*sr)));
    else
      turnedScroll = true;
  }
  // Whether a filter is drawn, and whether one of them may change unseen: one pass a draw.
  bool filtered = false, unseen = false;
  if (const auto& filters = o.get_filters())
    for (const auto& f : *filters)
      if (f) {
        filtered = true;
        unseen = unseen || !f->marksItsChanges();
      }
  if (unseen) display::DisplayChange::markNextFrame();
  const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&o);
  const bool hasChildren = container && !container->children().empty();
  const bool isBitmap = dynamic_cast<const display::Bitmap*>(&o) != nullptr;
  const bool group = filtered || turnedScroll || (groupMode(mode) && hasChildren) ||
                     (mode == BlendMode::Layer && !isBitmap);
  if (!group) {
    if (!s.clip.empty()) drawContent(o, s, mode);
    return;
  }
  drawLayer(o, s, mode, outClip, turnedScroll);
}

void Compositor::drawContent(const DisplayObject& o, const State& s, BlendMode mode) {
  if (const auto* b = dynamic_cast<const display::Bitmap*>(&o)) {
    drawBitmap(*b, s, mode);
    return;
  }
  if (const auto* t = dynamic_cast<const text::TextField*>(&o)) {
    drawText(*t, s, mode);
    return;
  }
  const display::Graphics* g = nullptr;
  if (const auto* sprite = dynamic_cast<const display::Sprite*>(&o))
    g = sprite->get_graphics().get();
  else if (const auto* shape = dynamic_cast<const display::Shape*>(&o))
    g = shape->get_graphics().get();
  if (g && !g->commands().empty()) {
    // Drawings wholly outside the clip are skipped without replaying them.
    const auto bounds = g->bounds();
    if (bounds && !touched(s.matrix.transformRect(*bounds)).intersect(s.clip).empty())
      _graphics.render(*g, *s.target, s.clip, s.matrix, s.tinted ? &s.colorTransform : nullptr,
                       mode, s.smoothing);
  }
  if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&o))
    for (const auto& child : container->children())
      if (child) drawObject(*child, s);
}

void Compositor::drawBitmap(const display::Bitmap& b, const State& s, BlendMode mode) {
  const auto& data = b.get_bitmapData();
  if (!data || data->disposed() || data->width() <= 0 || data->height() <= 0) return;
  Matrix m = s.matrix;
  switch (b.get_pixelSnapping()) {
    case display::PixelSnapping::ALWAYS:
      m.tx = snap(m.tx), m.ty = snap(m.ty);
      break;
    case display::PixelSnapping::AUTO:
      // Unturned and drawn within a thousandth of its size: onto whole pixels at its size.
      if (m.b == 0 && m.c == 0 && std::fabs(m.a - 1) < 0.001 && std::fabs(m.d - 1) < 0.001) {
        m.a = 1, m.d = 1;
        m.tx = snap(m.tx), m.ty = snap(m.ty);
      }
      break;
    case display::PixelSnapping::NEVER:
      break;
  }
  s.target->drawBitmapRegion(*data, data->bounds(), m, s.tinted ? &s.colorTransform : nullptr, mode,
                             s.clip, b.get_smoothing() || s.smoothing);
}

void Compositor::drawText(const text::TextField& t, const State& s, BlendMode mode) {
  const auto box = t.ownBounds();
  if (!box || box->isEmpty()) return;
  if (touched(s.matrix.transformRect(*box)).intersect(s.clip).empty()) return;
  const Matrix& m = s.matrix;
  const bool unturned = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
  if (unturned && !s.tinted && !groupMode(mode)) {
    // Text lands on whole pixels: the renderer draws it in place.
    const Rectangle clip = s.clip.toRectangle();
    t.drawTo(*s.target, m.tx, m.ty, &clip);
    return;
  }
  // Otherwise the field is drawn alone at its size, then placed like a bitmap: smoothed when
  // scaled or turned, on whole pixels when only moved.
  const int32_t w = PixelRect::coord(std::ceil(std::min(box->right(), FAR)));
  const int32_t h = PixelRect::coord(std::ceil(std::min(box->bottom(), FAR)));
  if (w <= 0 || h <= 0 || w > BitmapData::MAX_DIMENSION || h > BitmapData::MAX_DIMENSION ||
      int64_t(w) * h > BitmapData::MAX_PIXELS)
    return;
  BitmapData& l = layer(w, h);
  t.drawTo(l, 0, 0);
  Matrix place = m;
  if (unturned) place.tx = std::round(m.tx), place.ty = std::round(m.ty);
  s.target->drawBitmapRegion(l, l.bounds(), place, s.tinted ? &s.colorTransform : nullptr, mode,
                             s.clip, !unturned || s.smoothing);
}

namespace {

// The largest extent from 0 up to `most` whose texels the filters read no further than `limit`.
int32_t sampledWithin(const filters::FilterList& filters, int32_t most, int32_t limit,
                      int32_t other, bool across) {
  const auto reads = [&](int32_t n) {
    PixelRect r = across ? PixelRect(0, 0, n, other) : PixelRect(0, 0, other, n);
    for (const auto& f : filters)
      if (f) r = f->sampled(r);
    return across ? r.x1 : r.y1;
  };
  if (reads(most) <= limit) return most;
  int32_t lo = 0, hi = most;
  while (hi - lo > 1) {
    const int32_t mid = lo + (hi - lo) / 2;
    (reads(mid) <= limit ? lo : hi) = mid;
  }
  return lo;
}

// A stretching pass's image from `area`'s corner, cut where it reads past the scroll
// rectangle's far edges (both in the target's pixels).
PixelRect magnifiedWithin(const filters::FilterList& filters, const PixelRect& area,
                          const PixelRect& scrollCut) {
  // A scroll rectangle cuts a magnified picture at its own far edges: the image ends where the
  // pass reads the last texel inside it, so its edge clamps there rather than mixing in the
  // clear beyond (the last row of a game standing between bands).
  const int32_t w = sampledWithin(filters, area.width(), scrollCut.x1 - area.x0, area.height(),
                                  true);
  const int32_t h = sampledWithin(filters, area.height(), scrollCut.y1 - area.y0, w, false);
  return {area.x0, area.y0, area.x0 + w, area.y0 + h};
}

}  // namespace

void Compositor::drawLayer(const DisplayObject& o, const State& s, BlendMode mode,
                           const PixelRect& outClip, bool turnedScroll) {
  const auto& filters = o.get_filters();
  // How far the filters carry a pixel: content up to that far outside the clip can reach in.
  PixelRect reach;
  if (filters)
    for (const auto& f : *filters)
      if (f) reach = f->generateRect(reach);
  PixelRect cut(outClip.x0 - reach.x1, outClip.y0 - reach.y1, outClip.x1 - reach.x0,
                outClip.y1 - reach.y0);
  // An unturned scroll rectangle cuts the content; a turned one masks the layer below.
  PixelRect scrollCut(-FAR_PIXEL, -FAR_PIXEL, FAR_PIXEL, FAR_PIXEL);
  if (const auto sr = o.get_scrollRect(); sr && !turnedScroll)
    scrollCut = centreRule(s.matrix.transformRect(*sr));
  cut = cut.intersect(scrollCut);

  const auto lb = o.localBounds();
  if (!lb) return;
  // A magnifying pass brings in what lies above and left of the clip and pushes out what
  // lies beyond its far edges; its image starts at the drawing's own top-left pixel.
  const bool stretched =
      filters && std::any_of(filters->begin(), filters->end(),
                             [](const auto& f) { return f && f->stretchesToEdges(); });
  if (stretched) cut = PixelRect(-FAR_PIXEL, -FAR_PIXEL, cut.x1, cut.y1).intersect(scrollCut);
  // The drawing's bounds, with the reach of the filters inside it.
  PixelRect drawn =
      stretched ? floored(s.matrix.transformRect(*lb)) : touched(s.matrix.transformRect(*lb));
  const PixelRect spread = descendantReach(o);
  drawn = {drawn.x0 + spread.x0, drawn.y0 + spread.y0, drawn.x1 + spread.x1, drawn.y1 + spread.y1};
  const PixelRect content = drawn.intersect(cut);
  if (content.empty()) return;
  PixelRect area = content;
  if (stretched) {
    area = {content.x0, content.y0, outClip.x1, outClip.y1};
    if (o.get_scrollRect() && !turnedScroll) area = magnifiedWithin(*filters, area, scrollCut);
    if (area.empty()) return;
  } else if (filters) {
    for (const auto& f : *filters)
      if (f) area = f->generateRect(area);
  }
  if (area.intersect(outClip).empty()) return;
  if (int64_t(area.width()) > BitmapData::MAX_DIMENSION ||
      int64_t(area.height()) > BitmapData::MAX_DIMENSION ||
      int64_t(area.width()) * area.height() > BitmapData::MAX_PIXELS)
    return;

  // A lone magnifying pass of a plain object draws straight over the target.
  const bool alone = filters && filters->size() == 1 && (*filters)[0];
  if (stretched && alone && mode == BlendMode::Normal && !s.tinted && !turnedScroll &&
      drawOver(o, s, *(*filters)[0], area, content, outClip))
    return;
  BitmapData& l = layer(area.width(), area.height());
  State inner;
  inner.target = &l;
  inner.smoothing = s.smoothing;
  inner.matrix = s.matrix;
  inner.matrix.translate(-area.x0, -area.y0);
  inner.clip = content.offset(-area.x0, -area.y0);
  ++_depth;
  drawContent(o, inner, BlendMode::Normal);
  if (turnedScroll) {
    // Keep only the pixels whose centres lie inside the turned scroll rectangle.
    const Rectangle sr = *o.get_scrollRect();
    Matrix inv = inner.matrix;
    inv.invert();
    for (int32_t y = 0; y < l.height(); ++y) {
      uint32_t* row = l.row(y);
      for (int32_t x = 0; x < l.width(); ++x) {
        const auto p = inv.transformPoint({x + 0.5, y + 0.5});
        if (!sr.contains(p.x, p.y)) row[x] = 0;
      }
    }
  }
  if (filters)
    for (const auto& f : *filters)
      if (f) f->apply(l, l.bounds(), l, 0, 0);
  --_depth;
  s.target->drawBitmapRegion(l, l.bounds(), Matrix(1, 0, 0, 1, area.x0, area.y0),
                             s.tinted ? &s.colorTransform : nullptr, mode, outClip, false);
}

bool Compositor::drawOver(const DisplayObject& o, const State& s, const filters::BitmapFilter& f,
                          const PixelRect& area, const PixelRect& content,
                          const PixelRect& outClip) {
  // The layer holds only what the pass samples, from the image's top-left: no layer of the
  // window's size, and no second pass to blend it in.
  const PixelRect image(0, 0, area.width(), area.height());
  const PixelRect read = f.sampled(image).intersect(image);
  if (read.empty() || read.x0 != 0 || read.y0 != 0 || read == image) return false;
  BitmapData& l = layer(read.x1, read.y1);
  State inner;
  inner.target = &l;
  inner.smoothing = s.smoothing;
  inner.matrix = s.matrix;
  inner.matrix.translate(-area.x0, -area.y0);
  inner.clip = content.offset(-area.x0, -area.y0).intersect(read);
  ++_depth;
  if (!inner.clip.empty()) drawContent(o, inner, BlendMode::Normal);
  const bool drawn = f.applyOver(l, image, *s.target, area.x0, area.y0, outClip);
  --_depth;
  return drawn;
}

namespace {

// A layer of at least this many pixels (a magnified window's whole game picture) is cleared
// over the row workers when it keeps its rows from the last frame: on the frame's thread
// alone that clear was a tenth of such a frame.
constexpr int64_t SPREAD_CLEAR = int64_t(1) << 18;
constexpr int32_t CLEAR_ROWS = 64;

struct Clear {
  uint32_t* pixels;
  size_t width;
  uint32_t colour;
};

// The fill of clearRows, its span checked before it.
VELLUM_SPAN_CHECKED_WHOLE void fillSpan(uint32_t* p, size_t n, uint32_t colour) {
  for (size_t i = 0; i < n; ++i) p[i] = colour;
}

void clearRows(const void* context, int32_t y0, int32_t y1) {
  const auto& c = *static_cast<const Clear*>(context);
  uint32_t* from = c.pixels + static_cast<size_t>(y0) * c.width;
  const size_t n = static_cast<size_t>(y1 - y0) * c.width;
  // A magnified frame's every pixel: checked store by store, a tenth of its time under the
  // sanitizers.
  core::SpanCheck::span(from, static_cast<int64_t>(n), true);
  fillSpan(from, n, c.colour);
}

// Fills a bitmap that keeps its rows over the row workers; false, having changed nothing,
// when it is too small for that or holds no rows of its own.
bool fillKeepingRows(BitmapData& b, int32_t width, int32_t height, bool transparent,
                     uint32_t colour) {
  if (int64_t(width) * height < SPREAD_CLEAR || !b.initKeepingRows(width, height, transparent))
    return false;
  const Clear c{b.data(), static_cast<size_t>(width), colour};
  RowBands::run(height, CLEAR_ROWS, clearRows, &c);
  return true;
}

}  // namespace

void Compositor::fillFrame(BitmapData& target, uint32_t colour) {
  // A frame filled whole goes back to one shared row, which a magnified window's pass then
  // copies out into every row on the frame's thread alone: its rows are kept and filled over
  // the workers instead.
  if (fillKeepingRows(target, target.width(), target.height(), target.transparent(), colour))
    target.touch();
  else
    target.fillRect(target.rect(), colour);
}

BitmapData& Compositor::layer(int32_t width, int32_t height) {
  while (_layers.size() <= _depth) _layers.push_back(core::make<BitmapData>(0, 0));
  BitmapData& l = *_layers[_depth];
  if (!fillKeepingRows(l, width, height, true, 0)) l.init(width, height, true, 0);
  return l;
}

}  // namespace vellum::render
