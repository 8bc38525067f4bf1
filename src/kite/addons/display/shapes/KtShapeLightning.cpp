#include "kite/addons/display/shapes/KtShapeLightning.h"

#include <cmath>
#include <memory>

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"

namespace kite::addons::display::shapes {

using vellum::core::Dynamic;

double KtShapeLightning::styleNumber(const Style& style, const char* key, double fallback) {
  if (!style) return fallback;
  Dynamic v = style->get(key);
  return v.isNumber() ? v.asFloat() : fallback;
}

uint32_t KtShapeLightning::colorOf(const Dynamic& value) {
  if (value.kind() == Dynamic::Kind::Int) return static_cast<uint32_t>(value.asInt());
  if (value.kind() == Dynamic::Kind::Float && std::isfinite(value.asFloat()))
    return static_cast<uint32_t>(static_cast<int64_t>(value.asFloat()));
  return 0;
}

void KtShapeLightning::init(double x, double y, const vellum::core::Ref<kite::math::KtPoint>& a,
                            const vellum::core::Ref<kite::math::KtPoint>& b, const Style& style,
                            bool useDefaults) {
  lightningStyle = style ? style : Dynamic::map();
  expandLeft = expandRight = expandUp = expandDown = 0;
  magnitude = std::hypot(b->x - a->x, b->y - a->y);
  if (useDefaults) {
    if (lightningStyle->get("displacement").isNull()) lightningStyle->set("displacement", 25);
    if (lightningStyle->get("detail").isNull()) lightningStyle->set("detail", 1);
    if (lightningStyle->get("halo_colors").isNull())
      lightningStyle->set("halo_colors",
                          Dynamic::array({static_cast<int32_t>(0xFF88AAEEu),
                                          static_cast<int32_t>(0xFF5555CCu),
                                          static_cast<int32_t>(0xFF334488u)}));
  }
  list_segs.clear();
  list_branch.clear();
  KtLineStyle line{styleNumber(lightningStyle, "thickness", 0),
                   colorOf(lightningStyle->get("color"))};
  KtShapeLine::init(x, y, a, b, line);
  shapeType = KtShapeType::LIGHTNING;
  calculate(a->x, a->y, b->x, b->y, styleNumber(lightningStyle, "displacement", 0), 0);
  sortSegs(a->x, a->y);
}

void KtShapeLightning::calculate(double ax, double ay, double bx, double by, double displacement,
                                 int32_t iteration) {
  const double detail = styleNumber(lightningStyle, "detail", 0);
  if (detail > displacement || iteration >= MAX_DEPTH || !std::isfinite(displacement)) {
    list_segs.push_back({ax, ay, bx, by});
  } else {
    double mx = (ax + bx) / 2, my = (ay + by) / 2;
    mx += kite::KtG::random->float_(-0.5, 0.5) * displacement;
    my += kite::KtG::random->float_(-0.5, 0.5) * displacement;
    calculate(ax, ay, mx, my, displacement / 2, iteration + 1);
    calculate(bx, by, mx, my, displacement / 2, iteration + 1);
  }
  shapeDirty = true;
}

void KtShapeLightning::sortSegs(double startX, double startY) {
  constexpr double EPS = 1e-5;
  std::vector<LineSegment> rest = std::move(list_segs), chain;
  chain.reserve(rest.size());
  std::vector<bool> used(rest.size(), false);
  double px = startX, py = startY;
  for (size_t n = 0; n < rest.size(); ++n) {
    bool found = false;
    for (size_t i = 0; i < rest.size() && !found; ++i) {
      if (used[i]) continue;
      LineSegment s = rest[i];
      if (std::abs(s.bx - px) < EPS && std::abs(s.by - py) < EPS) s = {s.bx, s.by, s.ax, s.ay};
      if (std::abs(s.ax - px) < EPS && std::abs(s.ay - py) < EPS) {
        used[i] = found = true;
        chain.push_back(s);
        px = s.bx;
        py = s.by;
      }
    }
    if (!found) break;
  }
  // Pieces that meet no chain end keep their order after it.
  for (size_t i = 0; i < rest.size(); ++i)
    if (!used[i]) chain.push_back(rest[i]);
  list_segs = std::move(chain);
}

double KtShapeLightning::getStrokeOffsetX() { return get_strokeBuffer() * 0.5; }
double KtShapeLightning::getStrokeOffsetY() { return get_strokeBuffer() * 0.5; }

void KtShapeLightning::fixBoundaries(double w, double h) {
  width = w;
  height = h;
  offset->set(expandLeft + getStrokeOffsetX(), expandUp + getStrokeOffsetY());
  shapeDirty = true;
}

void KtShapeLightning::drawSpecificShape(const kite::math::KtMatrix* matrix) {
  const double dx = matrix ? matrix->tx : 0, dy = matrix ? matrix->ty : 0;
  auto self = std::static_pointer_cast<KtSprite>(shared_from_this());
  for (const LineSegment& s : list_segs)
    kite::util::KtSpriteUtil::drawLine(self, s.ax + dx, s.ay + dy, s.bx + dx, s.by + dy,
                                       lineStyleRecord());
  redrawFilter();
}

}  // namespace kite::addons::display::shapes
