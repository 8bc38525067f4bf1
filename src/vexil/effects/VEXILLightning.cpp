/*
 * Draws a lightning bolt as several passes over the same segments, from wide translucent halo
 * strokes to a thin opaque core. At construction it builds its own style from the caller's, giving
 * up halo colours and fine detail as the speed factor rises. Drawing measures the segments, sizes
 * or reuses the bitmap, strokes each pass and finally corrects the sprite's size and offset. The
 * stroke buffer and the pass widths both derive from the line thickness and must stay in
 * proportion.
 */
#include "vexil/effects/VEXILLightning.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;
using vellum::core::Num;

double VEXILLightning::speedFactor() {
  // A time multiplier below 1 counts as 1, so a slowed game does not lower the factor.
  return std::max(1.0, GameClock::timeMult) * DESIGN_HEIGHT / REFERENCE_HEIGHT;
}

void VEXILLightning::init(double x, double y, const vellum::core::Ref<kite::math::KtPoint>& a,
                          const vellum::core::Ref<kite::math::KtPoint>& b, const Style& style,
                          bool useDefaults) {
  double f = speedFactor();
  vellum::core::Ref<vellum::core::DynamicArray> halo;
  const bool hasHalo = style && style->get("halo_colors").kind() == Dynamic::Kind::Array;
  if (hasHalo) {
    halo = Dynamic::array();
    // The colours are copied because the list is shortened below, which must not reach the
    // caller's style.
    for (const Dynamic& c : *style->get("halo_colors").asArray()) halo->push_back(c);
    auto& h = *halo;
    // Each halo colour costs a drawing pass, so faster tiers drop more of them and lower the
    // factor in return, which keeps the bolt finer. A factor of 16 loses the whole halo and
    // becomes 4; 8 keeps the first colour and becomes 4; 4 loses the second colour and becomes
    // 2.68. An empty list leaves the factor as it is.
    if (f >= 16) {
      if (!h.empty()) {
        h.clear();
        f *= 0.25;
      }
    } else if (f >= 8) {
      if (!h.empty()) {
        h.resize(1);
        f *= 0.5;
      }
    } else if (f >= 4) {
      if (h.size() >= 2) {
        h.erase(h.begin() + 1);
        f *= 0.67;
      }
    }
  }
  // The bolt of the 600-row design, every length at the given scale: halved as often there
  // as at 800 x 600, it takes as many of the battle's random draws at every window size.
  const double scale = styleNumber(style, "scale", 1) > 0 ? styleNumber(style, "scale", 1) : 1;
  // A scale of zero or less has been replaced by 1. The values go into a new map, so scaling them
  // does not change the caller's style.
  auto own = Dynamic::map();
  for (const char* key : {"thickness", "color", "displacement"})
    if (style && style->exists(key)) own->set(key, style->get(key));
  for (const char* key : {"thickness", "displacement"})
    if (scale != 1 && own->get(key).isNumber()) own->set(key, own->get(key).asFloat() * scale);
  // A missing displacement is filled in here because the default has to be scaled as well.
  if (scale != 1 && useDefaults && !own->exists("displacement"))
    own->set("displacement", DEFAULT_DISPLACEMENT * scale);
  own->set("detail", std::max(MIN_DETAIL, 2 * f) * scale);
  if (halo) own->set("halo_colors", Dynamic(halo));
  KtShapeLightning::init(x, y, a, b, own, useDefaults);
}

// The widest pass is 4 times the thickness and half the buffer lies on each side. For thickness 2
// that is a stroke of 8, reaching 4 from its line, inside a margin of 8.
double VEXILLightning::get_strokeBuffer() { return lineThickness() * 8; }

void VEXILLightning::drawSpecificShape(const kite::math::KtMatrix*) {
  double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = 0, maxY = 0;
  for (const auto& s : list_segs) {
    minX = std::min({minX, s.ax, s.bx});
    minY = std::min({minY, s.ay, s.by});
    maxX = std::max({maxX, s.ax, s.bx});
    maxY = std::max({maxY, s.ay, s.by});
  }
  // No segment at all: the box of the origin.
  if (list_segs.empty()) minX = minY = 0;
  if (minX < 0) expandLeft = -minX;
  if (minY < 0) expandUp = -minY;
  const double buffer = get_strokeBuffer();
  // For segments from x -10 to 50 with a buffer of 16, the bitmap is 76 wide and the drawing
  // offset below is 18, which puts the leftmost point at 8.
  const int32_t W = Num::toInt(maxX - minX + buffer), H = Num::toInt(maxY - minY + buffer);
  offset->set(0, 0);
  auto bitmap = get_pixels();
  // A bitmap of the right size is cleared to transparent and reused; otherwise a new one is made.
  if (bitmap && bitmap->width() == W && bitmap->height() == H) {
    bitmap->fillRect(bitmap->rect(), 0);
    dirty = true;
  } else {
    makeGraphic(W, H, 0x00000000, true);
  }
  _matrix.identity();
  int32_t ox = Num::toInt(buffer * 0.5), oy = Num::toInt(buffer * 0.5);
  if (minX < 0) ox = Num::toInt(buffer * 0.5 - minX);
  if (minY < 0) oy = Num::toInt(buffer * 0.5 - minY);

  // Absent halo colours (no defaults asked for) draw as an empty list: the core alone.
  std::vector<uint32_t> halo;
  Dynamic haloValue = lightningStyle->get("halo_colors");
  if (haloValue.kind() == Dynamic::Kind::Array)
    for (const Dynamic& c : *haloValue.asArray()) halo.push_back(haloColorOf(c));
  auto self = std::static_pointer_cast<kite::KtSprite>(shared_from_this());
  auto work = Dynamic::map();
  // Passes come widest first and each covers all segments before the next, so the core ends up on
  // top of the halo.
  for (const Pass& pass : passes(halo, lineThickness())) {
    work->set("thickness", pass.thickness);
    work->set("color", static_cast<int32_t>(pass.color));
    for (const auto& s : list_segs)
      kite::util::KtSpriteUtil::drawLine(self, s.ax + ox, s.ay + oy, s.bx + ox, s.by + oy, work);
  }
  redrawFilter();
  shapeDirty = true;
}

std::vector<VEXILLightning::Pass> VEXILLightning::passes(const std::vector<uint32_t>& halo,
                                                         double thickness) {
  // The halo is reversed, so its last colour becomes the widest stroke. Two colours with thickness
  // 2 give widths 8, 5 and 2, and an alpha of 255 / 3 = 85 for the halo strokes. An empty halo
  // leaves one opaque white pass at the plain thickness.
  std::vector<uint32_t> list(halo.rbegin(), halo.rend());
  double width = 4 * thickness;
  const size_t k = list.size();
  const double step = k > 0 ? (width - thickness) / double(k) : 0;
  list.push_back(0xFFFFFFFFu);
  const uint32_t alpha =
      static_cast<uint32_t>(std::clamp(std::floor(255 / double(list.size()) + 0.5), 0.0, 255.0));
  std::vector<Pass> out;
  for (uint32_t c : list) {
    Pass p{(c & 0x00FFFFFFu) | (alpha << 24), width};
    if (c == list.back()) p = {p.color | 0xFF000000u, thickness};
    out.push_back(p);
    width -= step;
  }
  return out;
}

void VEXILLightning::redrawFilter() {
  // Without a halo list the size and offset stay as the drawing left them. Otherwise the size
  // returns to the shape's own, and the offset takes in the expansion that drawSpecificShape has
  // just set.
  if (lightningStyle->get("halo_colors").kind() != Dynamic::Kind::Array) return;
  width = shapeWidth;
  height = shapeHeight;
  offset->set(expandLeft + getStrokeOffsetX(), expandUp + getStrokeOffsetY());
  updateMotion(0);
}

}  // namespace com::corvanta::vexil
