/*
 * Blurs a bitmap area by running box passes over float planes. apply unpacks the pixels into
 * premultiplied planes, blurPlanes smooths rows and then columns once per pass, and the result is
 * turned back into straight ARGB and handed to store, which clips it to the target. generateRect
 * predicts the spread from the same half widths and pass limit. The larger buffers belong to the
 * thread and are reused between calls.
 */
#include "vellum/filters/BlurFilter.h"

#include <algorithm>
#include <cmath>

#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Blend.h"

namespace vellum::filters {

using display::BitmapData;
using display::PixelRect;

namespace {

// Scratch larger than this many values is freed after use.
constexpr size_t MAX_KEPT = size_t(1) << 22;

// Half the box width: 3 gives a 3-pixel box; below 2 nothing. Capped like the platform's 255.
int32_t halfWidth(double blur) {
  // Written as a negated comparison so that NaN also gives 0. A blur of 2 or 3 gives 1, and 255
  // gives 127.
  if (!(blur >= 2)) return 0;
  return static_cast<int32_t>(std::min(blur, 255.0) / 2);
}

// One box pass along a line of n samples `step` floats apart; `line` is scratch of n.
void boxLine(float* p, int32_t n, int32_t step, int32_t h, std::vector<double>& line) {
  // The samples are copied first because the results overwrite p while later positions still need
  // the old values.
  line.assign(static_cast<size_t>(n), 0.0);
  for (int32_t i = 0; i < n; ++i) line[i] = p[static_cast<size_t>(i) * step];
  const double scale = 1.0 / (2 * h + 1);
  double sum = 0;
  // Holds the first h samples; the loop below adds sample h when it reaches position 0, which
  // completes the first window.
  for (int32_t i = 0; i < std::min(h, n); ++i) sum += line[i];
  for (int32_t i = 0; i < n; ++i) {
    if (i + h < n) sum += line[i + h];
    if (i - h - 1 >= 0) sum -= line[i - h - 1];
    // Rounding in the running sum can leave a tiny negative value, which is raised to 0.
    p[static_cast<size_t>(i) * step] = static_cast<float>(std::max(0.0, sum * scale));
  }
}

}  // namespace

VELLUM_DEFINE_CLASS(vellum::filters::BlurFilter, "vellum.filters.BlurFilter",
                    vellum::filters::BitmapFilter) {
  c.field("blurX", &BlurFilter::blurX)
      .field("blurY", &BlurFilter::blurY)
      .field("quality", &BlurFilter::quality)
      .constructor();
}

void BlurFilter::init(double bx, double by, int32_t q) {
  blurX = bx;
  blurY = by;
  quality = q;
}

vellum::core::Ref<BitmapFilter> BlurFilter::clone() const {
  return vellum::core::make<BlurFilter>(blurX, blurY, quality);
}

void BlurFilter::blurPlanes(std::vector<float>& planes, int32_t width, int32_t height,
                            int32_t channels, double bx, double by, int32_t q) {
  const int32_t hx = halfWidth(bx), hy = halfWidth(by);
  q = std::clamp(q, 0, 15);
  // Scratch kept by the thread: a layer filtered every frame allocates nothing.
  thread_local std::vector<double> line;
  for (int32_t pass = 0; pass < q; ++pass) {
    // Samples of one channel lie `channels` floats apart along a row and a whole row apart down a
    // column.
    if (hx > 0)
      for (int32_t y = 0; y < height; ++y)
        for (int32_t ch = 0; ch < channels; ++ch)
          boxLine(planes.data() + static_cast<size_t>(y) * width * channels + ch, width, channels,
                  hx, line);
    if (hy > 0)
      for (int32_t x = 0; x < width; ++x)
        for (int32_t ch = 0; ch < channels; ++ch)
          boxLine(planes.data() + static_cast<size_t>(x) * channels + ch, height, width * channels,
                  hy, line);
  }
}

void BlurFilter::store(BitmapData& target, int32_t dx, int32_t dy, int32_t width, int32_t height,
                       const uint32_t* pixels) {
  // With dx = -2 the clipped rectangle starts at 0, so the copy below skips the first two pixels
  // of each row.
  PixelRect d = PixelRect::ofSize(dx, dy, width, height).intersect(target.bounds());
  if (d.empty()) return;
  for (int32_t y = d.y0; y < d.y1; ++y)
    display::Blend::copy(target.row(y) + d.x0,
                         pixels + static_cast<size_t>(y - dy) * width + (d.x0 - dx), d.width(),
                         !target.transparent());
  target.touch();
}

int32_t BlurFilter::reach(double blur, int32_t q) {
  return halfWidth(blur) * std::clamp(q, 0, 15);
}

display::PixelRect BlurFilter::generateRect(const PixelRect& area) const {
  // For example, a blur of 4 at quality 3 has half width 2 and reaches 6 pixels.
  const int32_t rx = reach(blurX, quality), ry = reach(blurY, quality);
  return {area.x0 - rx, area.y0 - ry, area.x1 + rx, area.y1 + ry};
}

void BlurFilter::apply(const BitmapData& source, const PixelRect& area, BitmapData& target,
                       int32_t dx, int32_t dy) const {
  const int32_t w = area.width(), h = area.height();
  if (w <= 0 || h <= 0) return;
  // Premultiplied planes: alpha, then each colour times alpha, all in 0..255.
  thread_local std::vector<float> planes;
  // The planes cover just the area, so a blur spreads past the picture only if the area includes a
  // margin for it.
  planes.resize(static_cast<size_t>(w) * h * 4);
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* sp = source.row(area.y0 + y) + area.x0;
    float* o = planes.data() + static_cast<size_t>(y) * w * 4;
    for (int32_t x = 0; x < w; ++x, o += 4) {
      const float a = static_cast<float>(sp[x] >> 24);
      o[0] = a;
      for (int ch = 1; ch < 4; ++ch)
        o[ch] = static_cast<float>((sp[x] >> (24 - 8 * ch)) & 0xFF) * a / 255.0f;
    }
  }
  blurPlanes(planes, w, h, 4, blurX, blurY, quality);
  thread_local std::vector<uint32_t> out;
  out.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < out.size(); ++i) {
    const float* o = planes.data() + i * 4;
    const float a = std::min(o[0], 255.0f);
    uint32_t ai = static_cast<uint32_t>(a + 0.5f);
    // Past this check a is at least 0.5, so the division by it below cannot be by zero.
    if (ai == 0) {
      out[i] = 0;
      continue;
    }
    uint32_t p = ai << 24;
    for (int ch = 1; ch < 4; ++ch) {
      // Undoes the premultiplication: red 200 at alpha 128 was held as about 100.4 and comes back
      // as 200.
      float c = std::min(o[ch] * 255.0f / a, 255.0f);
      p |= static_cast<uint32_t>(c + 0.5f) << (24 - 8 * ch);
    }
    out[i] = p;
  }
  // Written only after the whole source has been read, which lets source and target be the same
  // bitmap.
  store(target, dx, dy, w, h, out.data());
  // A one-off huge area does not keep its memory.
  if (planes.capacity() > MAX_KEPT) std::vector<float>().swap(planes);
  if (out.capacity() > MAX_KEPT) std::vector<uint32_t>().swap(out);
}

}  // namespace vellum::filters
