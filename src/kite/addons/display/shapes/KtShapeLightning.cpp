/*
 * Builds a jagged bolt once, in init, and paints the stored segments on each redraw. After
 * checking the style and setting up the line class, init has calculate split the straight line
 * into list_segs, which sortSegs may reorder. A redraw measures the segments, notes how far they
 * reach past the shape's box, sizes the canvas and draws them. Any halos follow, and fixBoundaries
 * then turns the noted reach into the sprite's offset.
 */
#include "kite/addons/display/shapes/KtShapeLightning.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/filters/GlowFilter.h"
#include "vellum/geom/Point.h"

namespace kite::addons::display::shapes {

using vellum::core::Dynamic;
using vellum::core::Num;
using vellum::core::Ref;

double KtShapeLightning::styleNumber(const Style& style, const char* key, double fallback) {
  // Lets the stroke rules give 0 instead of failing while no style is set.
  if (!style) return fallback;
  Dynamic v = style->get(key);
  return v.isNumber() ? v.asFloat() : fallback;
}

uint32_t KtShapeLightning::haloColorOf(const Dynamic& value) {
  // A colour such as 0xFF88AAEE is stored as a negative int; the cast restores its bits. Values
  // that are neither an int nor a finite float give 0.
  if (value.kind() == Dynamic::Kind::Int) return static_cast<uint32_t>(value.asInt());
  if (value.kind() == Dynamic::Kind::Float && std::isfinite(value.asFloat()))
    return static_cast<uint32_t>(static_cast<int64_t>(value.asFloat()));
  return 0;
}

void KtShapeLightning::init(double x, double y, const Ref<kite::math::KtPoint>& a,
                            const Ref<kite::math::KtPoint>& b, const Style& style,
                            bool useDefaults) {
  // Set before the base's init, whose hooks read the style through get_strokeBuffer and the reach
  // through fixBoundaries.
  expandLeft = expandRight = expandUp = expandDown = 0;
  lightningStyle = style;
  shapeDirty = true;
  // Only missing entries are filled. Without defaults, the caller must supply both detail and
  // displacement or the checks below throw.
  if (useDefaults) {
    if (style->get("displacement").isNull()) style->set("displacement", 25);
    if (style->get("detail").isNull()) style->set("detail", 1);
    if (style->get("halo_colors").isNull())
      style->set("halo_colors", Dynamic::array({static_cast<int32_t>(0xFF88AAEEu),
                                                static_cast<int32_t>(0xFF5555CCu),
                                                static_cast<int32_t>(0xFF334488u)}));
  }
  const Dynamic detail = style->get("detail"), displacement = style->get("displacement");
  if (!detail.isNumber() || !std::isfinite(detail.asFloat()) || !(detail.asFloat() > 0))
    throw vellum::core::Error("lightning style: \"detail\" must be a positive number");
  if (!displacement.isNumber() || !std::isfinite(displacement.asFloat()))
    throw vellum::core::Error("lightning style: \"displacement\" must be a finite number");
  // calculate only appends, so an earlier bolt has to be dropped first.
  list_segs.clear();
  // The line releases weak end points: the bolt needs their coordinates after it.
  const double ax = a->x, ay = a->y, bx = b->x, by = b->y;
  // A separate record with just the two drawing keys: entries that the drawing functions fill in
  // do not end up in the caller's lightning style.
  auto line = Dynamic::map();
  for (const char* key : {"thickness", "color"})
    if (!style->get(key).isNull()) line->set(key, style->get(key));
  KtShapeLine::init(x, y, a, b, line);
  calculate(ax, ay, bx, by, displacement.asFloat(), 0);
  sortSegs(ax, ay);
  shape_id = KtShapeType::LIGHTNING;
}

void KtShapeLightning::addSegment(double ax, double ay, double bx, double by) {
  list_segs.push_back({ax, ay, bx, by});
}

void KtShapeLightning::calculate(double startX, double startY, double endX, double endY,
                                 double displacement, int32_t iteration) {
  // Reset for each call, so one bolt logs at most one line however many branches reach the limit.
  _capped = false;
  subdivide(startX, startY, endX, endY, displacement, iteration, 0);
  if (_capped)
    vellum::core::Trace::trace(Dynamic("KtShapeLightning: the bolt stops halving at " +
                                       std::to_string(1 << MAX_LEVELS) + " segments (displacement " +
                                       std::to_string(displacement) + ")"));
  shapeDirty = true;
}

// Each level halves the displacement. With 25 and a detail of 1 it falls to 0.78125 after five
// halvings, which gives 32 segments. A displacement already below the detail gives one straight
// segment.
void KtShapeLightning::subdivide(double ax, double ay, double bx, double by, double d,
                                 int32_t iteration, int32_t level) {
  const double detail = styleNumber(lightningStyle, "detail", 0);
  if (detail > d || !std::isfinite(d)) {
    // A non-finite displacement also ends here, since halving would never bring it below the
    // detail.
    addSegment(ax, ay, bx, by);
  } else if (level >= MAX_LEVELS) {
    _capped = true;
    addSegment(ax, ay, bx, by);
  } else {
    double mx = (ax + bx) * 0.5, my = (ay + by) * 0.5;
    // Each axis moves by at most half of d, so 12.5 for a d of 25. The x draw comes before the y
    // draw; swapping them would change the bolt a seeded generator gives.
    const double rx = KtG::random->float_(-0.5, 0.5);
    const double ry = KtG::random->float_(-0.5, 0.5);
    mx += rx * d;
    my += ry * d;
    subdivide(ax, ay, mx, my, d * 0.5, iteration, level + 1);
    // Both halves run towards the midpoint, so this one is stored from its far end. sortSegs
    // follows segments from start to end only and finds no continuation at the midpoint.
    subdivide(bx, by, mx, my, d * 0.5, iteration, level + 1);
  }
  shapeDirty = true;
}

void KtShapeLightning::sortSegs(double startX, double startY) {
  constexpr double EPS = 1e-5;
  const size_t n = list_segs.size();
  if (n == 0) return;
  double cx = startX, cy = startY;
  std::vector<LineSegment> sorted;
  // Each pass that goes on adds at least one segment, so a full chain needs at most n passes, well
  // within 2n.
  int64_t budget = 2 * static_cast<int64_t>(n);
  bool done = false;
  while (true) {
    const size_t before = sorted.size();
    for (const LineSegment& s : list_segs) {
      // The ends join when they differ by less than EPS on both axes.
      if (std::abs(s.ax - cx) < EPS && std::abs(s.ay - cy) < EPS) {
        sorted.push_back(s);
        cx = s.bx;
        cy = s.by;
        if (sorted.size() == n) done = true;
      }
    }
    --budget;
    if (budget <= 0 || done) break;
    // A pass that chains nothing leaves the chain's end where it was, and so does every pass
    // after it until the budget runs out: the list would stay as it is.
    if (sorted.size() == before) return;
  }
  if (budget > 0) list_segs = std::move(sorted);
}

KtShape::LineStyle KtShapeLightning::copyLineStyle(const LineStyle& from) {
  auto copy = Dynamic::map();
  for (const char* key : {"thickness", "color", "pixelHinting", "scaleMode", "capsStyle",
                          "jointStyle", "miterLimit"})
    copy->set(key, from->get(key));
  return copy;
}

// The next redraw takes its margin and halos from the new style.
KtShapeLightning::Style KtShapeLightning::set_lightningStyle(const Style& value) {
  lightningStyle = value;
  shapeDirty = true;
  return value;
}

void KtShapeLightning::update(double elapsed) { KtShapeLine::update(elapsed); }

double KtShapeLightning::get_strokeBuffer() { return 2 * styleNumber(lightningStyle, "thickness", 0); }
double KtShapeLightning::getStrokeOffsetX() { return get_strokeBuffer() * 0.5; }
double KtShapeLightning::getStrokeOffsetY() { return get_strokeBuffer() * 0.5; }

void KtShapeLightning::drawSpecificShape(const kite::math::KtMatrix*) {
  const double buffer = get_strokeBuffer();
  // The maxima start at 0, so the measured extent reaches at least to the origin on the right and
  // at the bottom.
  double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = 0, maxY = 0;
  for (const LineSegment& s : list_segs) {
    minX = std::min({minX, s.ax, s.bx});
    maxX = std::max({maxX, s.ax, s.bx});
    minY = std::min({minY, s.ay, s.by});
    maxY = std::max({maxY, s.ay, s.by});
  }
  // A bolt without segments (only a subclass can make one) spans the origin.
  if (list_segs.empty()) minX = minY = 0;
  if (minX < 0) expandLeft = -minX;
  if (maxX > shapeWidth) expandRight = shapeWidth - maxX;
  if (minY < 0) expandUp = -minY;
  if (maxY > shapeHeight) expandDown = shapeHeight - maxY;
  // With a buffer of 4, a bolt from x = -8 to 106 needs 106 + 8 + 4 = 118 pixels.
  const int32_t cw = Num::toInt(maxX - minX + buffer), ch = Num::toInt(maxY - minY + buffer);
  offset->set(0, 0);
  const auto canvas = get_pixels();
  if (canvas && canvas->width() == cw && canvas->height() == ch) {
    canvas->fillRect(canvas->rect(), 0);
    dirty = true;
  } else {
    makeGraphic(cw, ch, 0x00000000, true);
  }
  _matrix.identity();
  double dx = Num::toInt(buffer * 0.5), dy = Num::toInt(buffer * 0.5);
  // In the same example dx is 2 + 8 = 10: the leftmost point lands at 2 and the rightmost at 116,
  // half a margin from each edge.
  if (minX < 0) dx = Num::toInt(buffer * 0.5 - minX);
  if (minY < 0) dy = Num::toInt(buffer * 0.5 - minY);
  const auto sprite = self();
  for (const LineSegment& s : list_segs)
    kite::util::KtSpriteUtil::drawLine(sprite, s.ax + dx, s.ay + dy, s.bx + dx, s.by + dy,
                                       lineStyle);
  // Comes after all segments, because the glow filters work on pixels already painted.
  redrawFilter();
  shapeDirty = true;
}

std::vector<Ref<vellum::filters::GlowFilter>> KtShapeLightning::haloFilters(
    const Dynamic& colors) {
  std::vector<Ref<vellum::filters::GlowFilter>> filters;
  // A value that is not an array gives no glows, so redrawFilter then only sets the boundaries.
  if (colors.kind() != Dynamic::Kind::Array) return filters;
  const auto& list = *colors.asArray();
  for (size_t i = 0; i < list.size(); ++i)
    filters.push_back(vellum::core::make<vellum::filters::GlowFilter>(
        haloColorOf(list[i]) & 0xFFFFFFu, 1 - 0.15 * double(i), 3.0, 3.0));
  return filters;
}

void KtShapeLightning::redrawFilter() {
  const Dynamic colors = lightningStyle->get("halo_colors");
  if (colors.isNull()) return;
  const auto canvas = get_pixels();
  for (const auto& glow : haloFilters(colors)) {
    // The canvas is both source and target, so the order of the colours shapes the result.
    canvas->applyFilter(*canvas, canvas->rect(), vellum::geom::Point(0, 0), *glow);
    // Handing the canvas over again resets the hit box and offset; they are kept.
    const double w = width, h = height, ox = offset->x, oy = offset->y;
    set_pixels(canvas);
    width = w;
    height = h;
    offset->set(ox, oy);
  }
  fixBoundaries(shapeWidth, shapeHeight);
}

void KtShapeLightning::fixBoundaries(double, double) {
  width = shapeWidth;
  height = shapeHeight;
  // Needs the reach measured by the redraw. Before the first one it is 0, leaving half the margin;
  // a reach of 8 with a buffer of 4 gives 10, matching the shift the segments were drawn with.
  offset->set(expandLeft + getStrokeOffsetX(), expandUp + getStrokeOffsetY());
  updateMotion(0);
}

}  // namespace kite::addons::display::shapes
