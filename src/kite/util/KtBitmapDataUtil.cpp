/*
 * Works on the pixels of bitmaps: blends one into another, builds a difference image, swaps a
 * colour, spreads the frames of a sheet apart and draws a brush at evenly stepped angles into a
 * grid. merge and replaceColor write into the bitmap they are given, while addSpacesAndBorders and
 * generateRotations build a new one. addSpacesAndBorders places the frames first and then hands
 * its result to copyBorderPixels, which must get the same frame size, spacing and border to find
 * them again. Colours are packed as alpha, red, green, blue from the high byte down.
 */
#include "kite/util/KtBitmapDataUtil.h"

#include <algorithm>
#include <cmath>

#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"

namespace kite::util {

using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Point;
using vellum::geom::Rectangle;

// Scratch matrix that generateRotations resets for each cell, so nothing may rely on its value
// between calls.
kite::math::KtMatrix KtBitmapDataUtil::matrix;

namespace {

// The platform's number of the normal blend mode.
constexpr auto NORMAL_BLEND = vellum::display::BlendMode::Normal;

constexpr double PI = 3.141592653589793;

// The shift picks the channel: 24 alpha, 16 red, 8 green, 0 blue.
int32_t channel(uint32_t argb, int shift) {
  return static_cast<int32_t>((argb >> shift) & 0xFFu);
}

// Weighted mean of two channels in 256ths: 0 keeps dest, 256 takes source. Source 200 over dest
// 100 with multiplier 64 gives (12800 + 19200) / 256 = 125.
int32_t mergedChannel(int32_t source, int32_t dest, int32_t multiplier) {
  // 64-bit: a multiplier read from data may be far outside 0..256.
  int64_t sum = int64_t(source) * multiplier + int64_t(dest) * (256 - int64_t(multiplier));
  // 0.00390625 is exactly 1/256, so the scaling adds no rounding error. The clamp keeps the
  // channel within its byte: 200 over 100 with multiplier 512 comes to 300 and is stored as 255,
  // where an unclamped value would spill into the neighbouring channel when packed.
  double value = std::trunc(static_cast<double>(sum) * 0.00390625);
  return static_cast<int32_t>(std::clamp(value, 0.0, 255.0));
}

}  // namespace

// Clips the copied area against both bitmaps before blending. The clipping writes to r and p
// themselves, so the caller finds them changed afterwards. The early returns come before
// dest.lock(), which keeps lock and unlock paired.
void KtBitmapDataUtil::merge(const BitmapData& source, Rectangle& r, BitmapData& dest, Point& p,
                             int32_t redMultiplier, int32_t greenMultiplier, int32_t blueMultiplier,
                             int32_t alphaMultiplier) {
  const double sw = source.width();
  const double sh = source.height();
  const double dw = dest.width();
  const double dh = dest.height();
  if (p.x >= dw || p.y >= dh || r.x >= sw || r.y >= sh || r.x + r.width <= 0 || r.y + r.height <= 0)
    return;
  // One pass leaves every test false; rounding can leave the right edge one ulp out, so the
  // passes are bounded instead of repeated until exact.
  for (int pass = 0; pass < 4 && (r.x + r.width > sw || r.y + r.height > sh || r.x < 0 || r.y < 0 ||
                                  p.x < 0 || p.y < 0);
       ++pass) {
    if (r.x + r.width > sw) r.width = sw - r.x;
    if (r.y + r.height > sh) r.height = sh - r.y;
    // A source edge cut off on the left moves the destination by the same amount, so the remaining
    // pixels still land where they would have. With r.x = -3, width 10 and p.x = 5 this leaves r.x
    // = 0, width 7 and p.x = 8.
    if (r.x < 0) {
      p.x = p.x - r.x;
      r.width = r.width + r.x;
      r.x = 0;
    }
    if (r.y < 0) {
      p.y = p.y - r.y;
      r.height = r.height + r.y;
      r.y = 0;
    }
    // Tested again because the two steps above may have pushed p past the right or bottom edge of
    // dest.
    if (p.x >= dw || p.y >= dh) return;
    // The mirror case: what would fall left of dest is skipped in the source. With p.x = -4, r.x =
    // 0 and width 10 this leaves p.x = 0, r.x = 4 and width 6.
    if (p.x < 0) {
      r.x = r.x - p.x;
      r.width = r.width + p.x;
      p.x = 0;
    }
    if (p.y < 0) {
      r.y = r.y - p.y;
      r.height = r.height + p.y;
      p.y = 0;
    }
  }
  // Clipping can use up the whole area. Written as a negated test so that a NaN size returns here
  // too.
  if (!(r.width > 0) || !(r.height > 0)) return;
  const int32_t sx = Num::roundInt(r.x);
  const int32_t sy = Num::roundInt(r.y);
  // Only pixels inside both bitmaps can change, so the loops stop at their edges.
  const int32_t dx = Num::roundInt(p.x);
  const int32_t dy = Num::roundInt(p.y);
  const int32_t w = std::min({Num::roundInt(r.width), source.width() - sx, dest.width() - dx});
  const int32_t h = std::min({Num::roundInt(r.height), source.height() - sy, dest.height() - dy});
  dest.lock();
  for (int32_t i = 0; i < w; ++i) {
    for (int32_t j = 0; j < h; ++j) {
      uint32_t s = source.getPixel32(sx + i, sy + j);
      uint32_t d = dest.getPixel32(dx + i, dy + j);
      uint32_t red =
          static_cast<uint32_t>(mergedChannel(channel(s, 16), channel(d, 16), redMultiplier));
      uint32_t green =
          static_cast<uint32_t>(mergedChannel(channel(s, 8), channel(d, 8), greenMultiplier));
      uint32_t blue =
          static_cast<uint32_t>(mergedChannel(channel(s, 0), channel(d, 0), blueMultiplier));
      uint32_t alpha =
          static_cast<uint32_t>(mergedChannel(channel(s, 24), channel(d, 24), alphaMultiplier));
      dest.setPixel32(dx + i, dy + j, (alpha << 24) | (red << 16) | (green << 8) | blue);
    }
  }
  dest.unlock();
}

// Same formula as mergedChannel but without the clamp, so a multiplier outside 0..256 can give a
// result outside 0..255: 200 over 100 with 512 gives 300.
int32_t KtBitmapDataUtil::mergeColorComponent(int32_t source, int32_t dest, int32_t multiplier) {
  int64_t sum = int64_t(source) * multiplier + int64_t(dest) * (256 - int64_t(multiplier));
  return Num::toInt(static_cast<double>(sum) * 0.00390625);
}

// Gives 0 for equal bitmaps, -3 for different widths, -4 for different heights, else an image of
// the differences. The width is tested first, so -3 also covers bitmaps that differ in both.
std::variant<int32_t, Ref<BitmapData>> KtBitmapDataUtil::compare(const Ref<BitmapData>& bitmap1,
                                                                 const Ref<BitmapData>& bitmap2) {
  if (bitmap1 == bitmap2) return 0;
  if (bitmap1->width() != bitmap2->width()) return -3;
  if (bitmap1->height() != bitmap2->height()) return -4;
  const int32_t width = bitmap1->width();
  const int32_t height = bitmap1->height();
  // Starts fully transparent, so pixels that are equal in both bitmaps can be skipped and stay 0.
  auto diff = make<BitmapData>(width, height, true, 0u);
  bool identical = true;
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      uint32_t p1 = bitmap1->getPixel32(x, y);
      uint32_t p2 = bitmap2->getPixel32(x, y);
      if (p1 == p2) continue;
      identical = false;
      uint32_t value;
      // A colour difference is shown opaque and hides any alpha difference: 0xFF102030 against
      // 0xFF101040 gives 0xFF0010F0. When only alpha differs the pixel is white with the
      // difference as its alpha: 0x80 against 0xFF gives 0x81FFFFFF.
      if ((p1 & 0xFFFFFFu) != (p2 & 0xFFFFFFu)) {
        value = 0xFF000000u |
                (static_cast<uint32_t>(getDiff(channel(p1, 16), channel(p2, 16))) << 16) |
                (static_cast<uint32_t>(getDiff(channel(p1, 8), channel(p2, 8))) << 8) |
                static_cast<uint32_t>(getDiff(channel(p1, 0), channel(p2, 0)));
      } else {
        value =
            0xFFFFFFu | (static_cast<uint32_t>(getDiff(channel(p1, 24), channel(p2, 24))) << 24);
      }
      diff->setPixel32(x, y, value);
    }
  }
  if (identical) return 0;
  return diff;
}

// Difference modulo 256, so it fits a byte and depends on the order of the arguments: 10 and 20
// give 246, 20 and 10 give 10.
int32_t KtBitmapDataUtil::getDiff(int32_t value1, int32_t value2) {
  int32_t diff = value1 - value2;
  return diff >= 0 ? diff : diff + 256;
}

// Counts four bytes per pixel: 100 x 50 gives 20000.
double KtBitmapDataUtil::getMemorySize(const BitmapData& bitmapData) {
  return Num::wrapMul(Num::wrapMul(bitmapData.width(), bitmapData.height()), 4);
}

// Matches the whole 32-bit value, alpha included. Positions are in bitmap coordinates, even with a
// rect, and run row by row.
std::optional<std::vector<Ref<KtPoint>>> KtBitmapDataUtil::replaceColor(BitmapData& bitmapData,
                                                                        uint32_t color,
                                                                        uint32_t newColor,
                                                                        bool fetchPositions,
                                                                        const Ref<KtRect>& rect) {
  int32_t x0 = 0;
  int32_t y0 = 0;
  int32_t x1 = bitmapData.width();
  int32_t y1 = bitmapData.height();
  if (rect) {
    const int32_t rx = Num::toInt(rect->x, 0);
    const int32_t ry = Num::toInt(rect->y, 0);
    x0 = std::max(x0, rx);
    y0 = std::max(y0, ry);
    // The right edge comes from the unclipped rx, so a rect at x = -5 with width 10 covers columns
    // 0 to 4. The 64-bit sum cannot overflow.
    x1 = static_cast<int32_t>(std::min<int64_t>(x1, int64_t(rx) + Num::toInt(rect->width, 0)));
    y1 = static_cast<int32_t>(std::min<int64_t>(y1, int64_t(ry) + Num::toInt(rect->height, 0)));
  }
  std::vector<Ref<KtPoint>> positions;
  bool changed = false;
  bitmapData.lock();
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) {
      if (bitmapData.getPixel32(x, y) != color) continue;
      bitmapData.setPixel32(x, y, newColor);
      changed = true;
      if (fetchPositions) positions.push_back(KtPoint::get(x, y));
    }
  }
  bitmapData.unlock();
  // No value means that nothing matched and no positions were asked for. An empty list means
  // either that pixels changed without positions being collected, or that positions were asked for
  // and none matched.
  if (fetchPositions || changed) return positions;
  return std::nullopt;
}

// Without a region the whole bitmap is used, and without a frame size the whole region is one
// frame. Frames are read from the region edge to edge, with no gaps between them.
Ref<BitmapData> KtBitmapDataUtil::addSpacesAndBorders(const Ref<BitmapData>& bitmapData,
                                                      const Ref<KtPoint>& frameSize,
                                                      const Ref<KtPoint>& spacing,
                                                      const Ref<KtPoint>& border,
                                                      const Ref<KtRect>& region) {
  const double regionX = region ? region->x : 0;
  const double regionY = region ? region->y : 0;
  const double regionWidth = region ? region->width : bitmapData->width();
  const double regionHeight = region ? region->height : bitmapData->height();
  const int32_t frameWidth = Num::toInt(frameSize ? frameSize->x : regionWidth, 0);
  const int32_t frameHeight = Num::toInt(frameSize ? frameSize->y : regionHeight, 0);
  // A frame without width or height holds no pixels: no frames are cut (instead of dividing
  // by zero) and the result is the region's empty space.
  const int32_t numHorizontal =
      frameWidth > 0 ? std::max(Num::toInt(regionWidth / frameWidth, 0), 0) : 0;
  const int32_t numVertical =
      frameHeight > 0 ? std::max(Num::toInt(regionHeight / frameHeight, 0), 0) : 0;
  const int32_t spaceX = spacing ? Num::toInt(spacing->x, 0) : 0;
  const int32_t spaceY = spacing ? Num::toInt(spacing->y, 0) : 0;
  const int32_t borderX = border ? Num::toInt(border->x, 0) : 0;
  const int32_t borderY = border ? Num::toInt(border->y, 0) : 0;
  double resultWidth = regionWidth;
  double resultHeight = regionHeight;
  if (numHorizontal > 0 && numVertical > 0) {
    // The leftover beyond the last whole frame still counts in the size, though it is not copied.
    // Region width 100, frame width 32, spacing 2 and border 1 give 3 frames and a width of 100 +
    // 4 + 6 = 110.
    resultWidth += (numHorizontal - 1) * double(spaceX) + numHorizontal * double(borderX) * 2;
    resultHeight += (numVertical - 1) * double(spaceY) + numVertical * double(borderY) * 2;
  }
  const int32_t width = std::max(Num::toInt(resultWidth, 0), 0);
  const int32_t height = std::max(Num::toInt(resultHeight, 0), 0);
  auto result = make<BitmapData>(width, height, true, 0u);
  if (numHorizontal == 0 || numVertical == 0) return result;
  result->lock();
  Rectangle tileRect(0, 0, frameWidth, frameHeight);
  Point tilePoint;
  // A step spans the frame, one gap and the borders on both sides. In the example above it is 36,
  // so the frames start at x = 1, 37 and 73.
  const double stepX = double(frameWidth) + spaceX + 2.0 * borderX;
  const double stepY = double(frameHeight) + spaceY + 2.0 * borderY;
  for (int32_t i = 0; i < numHorizontal; ++i) {
    const double destX = i * stepX + borderX;
    if (destX >= width) break;  // further columns land outside the result
    for (int32_t j = 0; j < numVertical; ++j) {
      const double destY = j * stepY + borderY;
      if (destY >= height) break;
      tileRect.x = regionX + double(i) * frameWidth;
      tileRect.y = regionY + double(j) * frameHeight;
      tilePoint.setTo(destX, destY);
      result->copyPixels(*bitmapData, tileRect, tilePoint, nullptr, nullptr, false);
    }
  }
  result->unlock();
  return copyBorderPixels(result, frameWidth, frameHeight, spaceX, spaceY, borderX, borderY,
                          numHorizontal, numVertical);
}

// Repeats the outermost pixels of each frame outwards into its border, changing the bitmap in
// place and returning the same reference.
Ref<BitmapData> KtBitmapDataUtil::copyBorderPixels(const Ref<BitmapData>& bitmapData,
                                                   int32_t frameWidth, int32_t frameHeight,
                                                   int32_t spaceX, int32_t spaceY, int32_t borderX,
                                                   int32_t borderY, int32_t horizontalFrames,
                                                   int32_t verticalFrames) {
  BitmapData& bmd = *bitmapData;
  const int64_t width = bmd.width();
  const int64_t height = bmd.height();
  bmd.lock();
  // Copies past the bitmap change nothing, so the loops stop at its edges.
  const int64_t bx = std::clamp<int64_t>(borderX, 0, width);
  const int64_t by = std::clamp<int64_t>(borderY, 0, height);
  // Columns run the full height and are copied before the rows. The rows then pick up the side
  // borders already filled, which is what fills the corners.
  Rectangle column(0, 0, 1, double(height));
  Point to;
  const int64_t stepX = int64_t(frameWidth) + spaceX + 2 * int64_t(borderX);
  for (int64_t i = 0; i < horizontalFrames; ++i) {
    const int64_t x = borderX + i * stepX;
    // A step that does not move forward would never reach the right edge, so only the first frame
    // is handled then.
    if (x >= width || (stepX <= 0 && i > 0)) break;
    column.x = double(x);
    for (int64_t k = 1; k <= bx; ++k) {
      to.setTo(double(x - k), 0);
      bmd.copyPixels(bmd, column, to, nullptr, nullptr, false);
    }
    // Last column of the frame. With border 1 and frame width 32 the first frame covers x = 1 to
    // 32, so column 32 is copied to 33.
    column.x = double(x + frameWidth - 1);
    for (int64_t k = 0; k < bx; ++k) {
      to.setTo(double(x + frameWidth + k), 0);
      bmd.copyPixels(bmd, column, to, nullptr, nullptr, false);
    }
  }
  Rectangle row(0, 0, double(width), 1);
  const int64_t stepY = int64_t(frameHeight) + spaceY + 2 * int64_t(borderY);
  for (int64_t j = 0; j < verticalFrames; ++j) {
    const int64_t y = borderY + j * stepY;
    if (y >= height || (stepY <= 0 && j > 0)) break;
    row.y = double(y);
    for (int64_t k = 1; k <= by; ++k) {
      to.setTo(0, double(y - k));
      bmd.copyPixels(bmd, row, to, nullptr, nullptr, false);
    }
    row.y = double(y + frameHeight - 1);
    for (int64_t k = 0; k < by; ++k) {
      to.setTo(0, double(y + frameHeight + k));
      bmd.copyPixels(bmd, row, to, nullptr, nullptr, false);
    }
  }
  bmd.unlock();
  return bitmapData;
}

// Fills the grid row by row, starting upright and turning by 360 / frames per cell.
Ref<BitmapData> KtBitmapDataUtil::generateRotations(const Ref<BitmapData>& brush, int32_t rotations,
                                                    bool antiAliasing, bool autoBuffer) {
  // Fewer than one frame would divide by zero below; one upright copy stands for it.
  const int32_t frames = std::max(rotations, 1);
  int32_t cell = std::max(brush->width(), brush->height());
  // A square turned by 45 degrees is about 1.42 times as wide, so 1.5 leaves room for its corners.
  if (autoBuffer) cell = Num::toInt(cell * 1.5);
  const int32_t rows = std::max(Num::toInt(std::sqrt(double(frames))), 1);
  // Rounding up may leave spare cells, which are drawn as well: 10 frames give 3 rows of 4
  // columns, and the last two cells, at 360 and 396 degrees, repeat the first two.
  const int32_t columns = Num::ceilInt(double(frames) / rows);
  // Receives the size as 64-bit products, before the next line forms the same products in 32 bits.
  BitmapData::checkSize(int64_t(columns) * cell, int64_t(rows) * cell);
  auto result = make<BitmapData>(columns * cell, rows * cell, true, 0u);
  const double step = 360.0 / frames;
  const int32_t halfWidth = Num::toInt(brush->width() * 0.5);
  const int32_t halfHeight = Num::toInt(brush->height() * 0.5);
  const int32_t center = Num::toInt(cell * 0.5);
  double angle = 0;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      matrix.identity();
      // The order matters: the brush's middle goes to the origin first, so that the rotation turns
      // it about itself, and only then is it moved to the middle of its cell.
      matrix.translate(-halfWidth, -halfHeight);
      matrix.rotate(PI / 180 * angle);
      matrix.translate(double(column) * cell + center, double(row) * cell + center);
      angle += step;
      result->draw(*brush, &matrix, nullptr, NORMAL_BLEND, nullptr, antiAliasing);
    }
  }
  return result;
}

}  // namespace kite::util
