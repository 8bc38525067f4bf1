/*
 * Rebuilds a tile sheet with space around its tiles and stores it in the bitmap cache under a key.
 * artefactFix() looks in the cache first, then sizes a container, places the tiles and, if asked,
 * fills the margins with pixels from near the tile edges. The steps share nothing but the
 * container, so each must get the same tile size and padding for the positions to line up. Half
 * the padding, rounded down, lies before the first tile.
 */
#include "vexil/util/TestFeatures.h"

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Point;
using vellum::geom::Rectangle;

namespace {

// Has to run before the callers divide by the tile size, as an integer division by zero is
// undefined.
void checkTileSize(int32_t tileWidth, int32_t tileHeight) {
  if (tileWidth < 1 || tileHeight < 1) {
    throw vellum::core::Error("TestFeatures: tile size " + vellum::core::Num::toText(tileWidth) +
                              " x " + vellum::core::Num::toText(tileHeight) +
                              " is not a positive size");
  }
}

// One copy of the source rectangle to (x, y), drawn over the container by its alpha.
void copy(const BitmapData& source, BitmapData& container, int32_t sx, int32_t sy, int32_t w,
          int32_t h, int32_t x, int32_t y) {
  container.copyPixels(source, Rectangle{double(sx), double(sy), double(w), double(h)},
                       Point{double(x), double(y)}, nullptr, nullptr, true);
}

}  // namespace

std::string TestFeatures::artefactFix(const Ref<BitmapData>& source, int32_t tileWidth,
                                      int32_t tileHeight, const std::string& key, int32_t paddingX,
                                      int32_t paddingY, bool copyBorders) {
  auto& cache = *kite::KtG::bitmap;
  // The key alone decides a hit: source, sizes, padding and border flag are not compared, so
  // different settings need different keys. A listed key whose graphic is null is built again.
  if (cache.checkCache(key) && cache.get(key)) return key;
  auto container =
      returnContainer(source->width(), source->height(), tileWidth, tileHeight, paddingX, paddingY);
  placeTiles(*source, *container, tileWidth, tileHeight, paddingX, paddingY);
  if (copyBorders)
    placeSafePixelColumn(*source, *container, tileWidth, tileHeight, paddingX, paddingY);
  cache.add(container, false, key);
  return key;
}

Ref<BitmapData> TestFeatures::returnContainer(int32_t width, int32_t height, int32_t tileWidth,
                                              int32_t tileHeight, int32_t paddingX,
                                              int32_t paddingY) {
  checkTileSize(tileWidth, tileHeight);
  int64_t columns = width / tileWidth;
  int64_t rows = height / tileHeight;
  // Each whole tile adds one full padding: a 32 x 16 sheet of 16-pixel tiles with padding 2
  // becomes 36 x 18. The product is taken in 64 bits so that it cannot wrap before the size check.
  int64_t w = width + int64_t(paddingX) * columns;
  int64_t h = height + int64_t(paddingY) * rows;
  BitmapData::checkSize(w, h);  // before the 32-bit narrowing
  return vellum::core::make<BitmapData>(static_cast<int32_t>(w), static_cast<int32_t>(h), true,
                                        0x00FFFFFFu);
}

void TestFeatures::placeTiles(const BitmapData& source, BitmapData& container, int32_t tileWidth,
                              int32_t tileHeight, int32_t paddingX, int32_t paddingY) {
  checkTileSize(tileWidth, tileHeight);
  int32_t columns = source.width() / tileWidth;
  int32_t rows = source.height() / tileHeight;
  int32_t hx = paddingX / 2;
  int32_t hy = paddingY / 2;
  for (int32_t c = 0; c < columns; ++c) {
    for (int32_t r = 0; r < rows; ++r) {
      // With 16-pixel tiles and padding 2, tile column 1 is read from x 16 and lands at 1 + 18 =
      // 19; tile column 0 ends at 16, so 17 and 18 form the gap.
      copy(source, container, c * tileWidth, r * tileHeight, tileWidth, tileHeight,
           hx + c * (tileWidth + paddingX), hy + r * (tileHeight + paddingY));
    }
  }
}

void TestFeatures::placeSafePixelColumn(const BitmapData& source, BitmapData& container,
                                        int32_t tileWidth, int32_t tileHeight, int32_t paddingX,
                                        int32_t paddingY) {
  checkTileSize(tileWidth, tileHeight);
  const int32_t tw = tileWidth;
  const int32_t th = tileHeight;
  int32_t columns = source.width() / tw;
  int32_t rows = source.height() / th;
  int32_t hx = paddingX / 2;
  int32_t hy = paddingY / 2;
  // Both loops run one past the last tile; for a source of whole tiles that pass copies nothing.
  for (int32_t c = 0; c <= columns; ++c) {
    for (int32_t r = 0; r <= rows; ++r) {
      // The side margins filled here belong to the tile column just passed, c - 1, which is why
      // the loop needs one more pass. For 16-pixel tiles with padding 2, pass 1 has X = 1 and
      // fills x 0 and x 17.
      if (c > 0) {
        int32_t X = hx + (c - 1) * (tw + paddingX);
        int32_t Y = hy + r * (th + paddingY);
        // The column HX in from each edge: with a half margin of 1, the second and the last.
        int32_t leftColumn = (c - 1) * tw + hx;
        int32_t rightColumn = c * tw - hx;
        for (int32_t k = 1; k <= hx; ++k)
          copy(source, container, leftColumn, r * th, 1, th, X - k, Y);
        for (int32_t k = 0; k < hx; ++k)
          copy(source, container, rightColumn, r * th, 1, th, X + tw + k, Y);
      }
      // The same for the tile above, r - 1: with height 16 and vertical padding 4, pass 1 repeats
      // source row 2 into rows 1 and 0, and source row 14 into rows 18 and 19. The strips are only
      // as wide as the tile, so the corners between margins are left unfilled.
      if (r > 0) {
        int32_t X = hx + c * (tw + paddingX);
        int32_t Y = hy + (r - 1) * (th + paddingY);
        int32_t topRow = (r - 1) * th + hy;
        int32_t bottomRow = r * th - hy;
        for (int32_t k = 1; k <= hy; ++k) copy(source, container, c * tw, topRow, tw, 1, X, Y - k);
        for (int32_t k = 0; k < hy; ++k)
          copy(source, container, c * tw, bottomRow, tw, 1, X, Y + th + k);
      }
    }
  }
}

}  // namespace com::corvanta::vexil
