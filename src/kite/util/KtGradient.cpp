/*
 * Turns a colour list into a gradient description, paints that description into a bitmap, and
 * builds the other results on the bitmap. The array form reads back one column and the overlay
 * form blends the bitmap onto another; both dispose of the temporary afterwards. Banding paints a
 * short bitmap with one row per band and stretches it downwards, so the description and the
 * painted box must use the same reduced height.
 */
#include "kite/util/KtGradient.h"

#include <cmath>

#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/render/Canvas.h"
#include "vellum/render/Paint.h"
#include "vellum/render/Path.h"

namespace kite::util {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

constexpr double PI = 3.141592653589793;

// A chunk size of 0 would divide by zero: it means no banding, as 1 does.
uint32_t bandRows(uint32_t chunkSize) {
  return chunkSize == 0 ? 1 : chunkSize;
}

// Fills the rectangle (0, 0, width, boxHeight) of the target with the gradient: a linear
// gradient over the description's box, padded past its ends.
void fillGradientBox(BitmapData& target, double width, double boxHeight,
                     const std::vector<uint32_t>& colors, const GradientDescription& d,
                     bool interpolate) {
  // Colour and opacity travel separately: the paint takes RGB without the top byte, and the
  // opacity of entry i comes from d.alpha[i], so both lists must keep the order of `colors`.
  std::vector<uint32_t> rgb;
  rgb.reserve(colors.size());
  for (uint32_t c : colors) rgb.push_back(c & 0x00FFFFFFu);
  auto paint = vellum::render::Paint::linearGradient(
      rgb, d.alpha, d.ratio, d.matrix, vellum::render::SpreadMethod::PAD,
      interpolate ? vellum::render::ColorInterpolation::RGB
                  : vellum::render::ColorInterpolation::LINEAR_RGB);
  vellum::render::Path box;
  box.addRect(0, 0, width, boxHeight);
  vellum::render::Canvas canvas(&target);
  canvas.fillPath(box, paint);
}

}  // namespace

GradientDescription KtGradient::createGradientMatrix(int32_t width, int32_t height,
                                                     const std::vector<uint32_t>& colors,
                                                     uint32_t chunkSize, int32_t rotation) {
  GradientDescription d;
  // The box height stays fractional so that it matches the one painted later: 10 rows in chunks of
  // 3 give 3.33, not 3. The rotation is converted from degrees to radians.
  d.matrix.createGradientBox(width, static_cast<double>(height) / bandRows(chunkSize),
                             rotation * PI / 180, 0, 0);
  d.alpha.reserve(colors.size());
  // The shift is on an unsigned value, so a high alpha does not turn negative: 0x80 gives 128 /
  // 255, about 0.502.
  for (uint32_t c : colors) d.alpha.push_back(static_cast<double>(c >> 24) / 255);
  const size_t n = colors.size();
  if (n <= 2) {
    d.ratio = {0, 255};
  } else {
    // The step is a whole number and the last stop is set to 255 by hand, so rounding gathers in
    // the last interval: five colours give step 63 and stops 0, 63, 126, 189, 255.
    const auto step = static_cast<int32_t>(255 / (n - 1));
    d.ratio.push_back(0);
    for (size_t i = 1; i + 1 < n; ++i) d.ratio.push_back(step * static_cast<int32_t>(i));
    d.ratio.push_back(255);
  }
  return d;
}

std::vector<uint32_t> KtGradient::createGradientArray(uint32_t width, uint32_t height,
                                                      const std::vector<uint32_t>& colors,
                                                      uint32_t chunkSize, int32_t rotation,
                                                      bool interpolate) {
  auto bitmap = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
  std::vector<uint32_t> rows;
  rows.reserve(static_cast<size_t>(bitmap->height()));
  // Only column 0 is sampled, so a gradient running left to right (rotation 0) gives its starting
  // colour on every row.
  for (int32_t y = 0; y < bitmap->height(); ++y) rows.push_back(bitmap->getPixel32(0, y));
  bitmap->dispose();
  return rows;
}

Ref<BitmapData> KtGradient::createGradientBitmapData(uint32_t width, uint32_t height,
                                                     const std::vector<uint32_t>& colors,
                                                     uint32_t chunkSize, int32_t rotation,
                                                     bool interpolate) {
  if (width == 0) width = 1;
  if (height == 0) height = 1;
  // The size is checked while still unsigned, after zeros became 1 and before the casts below,
  // which would turn a huge value negative.
  BitmapData::checkSize(width, height);
  const auto w = static_cast<int32_t>(width);
  const auto h = static_cast<int32_t>(height);
  const uint32_t chunk = bandRows(chunkSize);
  const auto d = createGradientMatrix(w, h, colors, chunk, rotation);
  const double boxHeight = static_cast<double>(height) / chunk;

  auto result = make<BitmapData>(w, h, true, 0x00000000u);
  if (chunk == 1) {
    fillGradientBox(*result, w, boxHeight, colors, d, interpolate);
    return result;
  }
  // One row per band, then stretched: each row becomes `chunk` rows; rows past the last
  // whole band stay clear.
  auto bands = make<BitmapData>(w, static_cast<int32_t>(height / chunk), true, 0x00000000u);
  fillGradientBox(*bands, w, boxHeight, colors, d, interpolate);
  vellum::geom::Matrix stretch;
  stretch.scale(1, chunk);
  result->draw(*bands, &stretch);
  bands->dispose();
  return result;
}

const Ref<BitmapData>& KtGradient::overlayGradientOnBitmapData(const Ref<BitmapData>& dest,
                                                               uint32_t width, uint32_t height,
                                                               const std::vector<uint32_t>& colors,
                                                               int32_t x, int32_t y,
                                                               uint32_t chunkSize, int32_t rotation,
                                                               bool interpolate) {
  // The size is cut to the destination's own, without regard to x and y, so a shifted overlay
  // keeps its full colour range instead of being squeezed into the remaining room.
  if (static_cast<uint32_t>(dest->width()) < width) width = static_cast<uint32_t>(dest->width());
  if (static_cast<uint32_t>(dest->height()) < height)
    height = static_cast<uint32_t>(dest->height());
  auto gradient = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
  // The final true merges by alpha, so translucent gradient pixels mix with what the destination
  // already holds instead of replacing it.
  dest->copyPixels(*gradient, gradient->rect(), vellum::geom::Point(x, y), nullptr, nullptr, true);
  gradient->dispose();
  return dest;
}

}  // namespace kite::util
