/*
 * Paints a laid-out text into a bitmap, one line at a time, with a line's glyphs first and its
 * underlines over them. draw reduces the target and the optional clip to one pixel rectangle, then
 * rounds the layout's positions to whole pixels. Glyph coverage comes from the shared glyph cache.
 * Both glyphs and underline bars go through blendCoverage, which cuts them to the rectangle and
 * passes them to Blend row by row.
 */
#include "vellum/text/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "loom/text/GlyphCache.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Blend.h"
#include "vellum/text/TextLayout.h"

namespace vellum::text {

namespace {

struct Clip {
  int32_t x0, y0, x1, y1;  // [x0, x1) × [y0, y1)
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// A null coverage means a solid w by h bar; otherwise coverage holds w bytes per row with no
// padding. With x = -3, w = 8 and a clip starting at 0, x0 is 0 and x1 is 5, so each row blends 5
// pixels, reading from coverage column 3.
void blendCoverage(display::BitmapData& target, const Clip& clip, int64_t x, int64_t y, int32_t w,
                   int32_t h, const uint8_t* coverage, uint32_t color) {
  const int64_t x0 = std::max<int64_t>(x, clip.x0), x1 = std::min<int64_t>(x + w, clip.x1);
  const int64_t y0 = std::max<int64_t>(y, clip.y0), y1 = std::min<int64_t>(y + h, clip.y1);
  if (x0 >= x1 || y0 >= y1) return;
  uint32_t* pixels = target.data();
  const size_t stride = static_cast<size_t>(target.width());
  const bool opaque = !target.transparent();
  for (int64_t row = y0; row < y1; ++row) {
    uint32_t* dst = pixels + static_cast<size_t>(row) * stride + static_cast<size_t>(x0);
    const uint8_t* cov = coverage
                             ? coverage + static_cast<size_t>(row - y) * static_cast<size_t>(w) +
                                   static_cast<size_t>(x0 - x)
                             : nullptr;
    const auto n = static_cast<int32_t>(x1 - x0);
    if (cov)
      display::Blend::coverage(display::BlendMode::Normal, dst, color, cov, n, opaque);
    else
      display::Blend::solid(display::BlendMode::Normal, dst, color, n, opaque);
  }
}

// Whole pixels, kept within ±2^30 so that sums of a few of them cannot overflow; anything
// that far out misses every bitmap anyway.
constexpr double LIMIT = 1073741824.0;
int64_t pixel(double v) {
  return core::Num::roundInt(std::clamp(v, -LIMIT, LIMIT), 0);
}

}  // namespace

void TextRenderer::draw(const TextLayout& layout, display::BitmapData& target, double tx, double ty,
                        const geom::Rectangle* clip) {
  if (target.disposed() || target.width() <= 0 || target.height() <= 0) return;
  Clip c{0, 0, target.width(), target.height()};
  if (clip) {
    // Low edges round up and high edges down, so only pixels wholly inside the clip are painted: x
    // 1.5 with width 3 gives 2 to 4, that is pixels 2 and 3.
    auto lo = [](double v) { return core::Num::ceilInt(std::clamp(v, -LIMIT, LIMIT), 0); };
    auto hi = [](double v) { return core::Num::floorInt(std::clamp(v, -LIMIT, LIMIT), 0); };
    c.x0 = std::max(c.x0, lo(clip->x));
    c.y0 = std::max(c.y0, lo(clip->y));
    c.x1 = std::min(c.x1, hi(clip->x + clip->width));
    c.y1 = std::min(c.y1, hi(clip->y + clip->height));
  }
  if (c.empty()) return;

  auto& cache = loom::text::GlyphCache::shared();
  const auto& chars = layout.chars();
  const auto& runs = layout.runs();
  // The origin is rounded apart from the positions, so moving the text by a fraction can't change
  // the spacing between its glyphs. With tx 0.4 and a pen at 2.4 the glyph lands at 0 + 2, not at
  // 2.8 rounded to 3.
  const int64_t ox = pixel(tx), oy = pixel(ty);
  for (const auto& line : layout.lines()) {
    const int64_t baseline = oy + pixel(line.y + line.ascent);
    for (int32_t k = line.begin; k < line.end; ++k) {
      const auto& ch = chars[static_cast<size_t>(k)];
      if (!ch.drawn) continue;
      const auto& run = runs[static_cast<size_t>(ch.run)];
      if (!run.face.face || (run.style.color >> 24) == 0) continue;
      const auto& g = cache.get(*run.face.face, run.pixelSize, ch.glyph, run.face.synthBold,
                                run.face.synthItalic);
      if (g.width == 0 || g.height == 0) continue;
      const int64_t gx = ox + pixel(ch.x) + g.left;
      // top counts upwards from the baseline while rows grow downwards: baseline 20 and top 9 put
      // the first row at 11.
      const int64_t gy = baseline - g.top;
      blendCoverage(target, c, gx, gy, g.width, g.height, g.coverage.data(), run.style.color);
    }
    // Underlines: one bar for each stretch of underlined characters of one run.
    for (int32_t k = line.begin; k < line.end;) {
      const auto& ch = chars[static_cast<size_t>(k)];
      const auto& run = runs[static_cast<size_t>(ch.run)];
      int32_t e = k + 1;
      while (e < line.end && chars[static_cast<size_t>(e)].run == ch.run) ++e;
      if (run.style.underline && (run.style.color >> 24) != 0) {
        double left = ch.x, right = ch.x;
        for (int32_t j = k; j < e; ++j) {
          const auto& cj = chars[static_cast<size_t>(j)];
          // Characters without a positive advance don't stretch the bar.
          if (cj.advance > 0) right = std::max(right, cj.x + cj.advance);
        }
        const int64_t x0 = ox + pixel(left);
        const int64_t x1 = ox + pixel(right);
        // Two positions clamped to ±2^30 can lie 2^31 apart, one more than int32_t holds, hence
        // the cap on the width.
        if (x1 > x0)
          blendCoverage(target, c, x0, baseline + run.metrics.underlinePosition,
                        static_cast<int32_t>(std::min<int64_t>(x1 - x0, INT32_MAX)),
                        run.metrics.underlineThickness, nullptr, run.style.color);
      }
      k = e;
    }
  }
  target.touch();
}

}  // namespace vellum::text
