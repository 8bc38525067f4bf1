/*
 * Builds a static block picture by stamping tile frames onto the block's own bitmap. loadTiles
 * turns a sheet into frames and passes them to loadFrames, which sizes the block, clears it and
 * fills it cell by cell. The helper tileSprite holds the frames; loadFrames creates it once and
 * later loads reuse it, so setTile works only after a load has supplied frames.
 */
#include "kite/tile/KtTileblock.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/graphics/frames/KtTileFrames.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtSpriteUtil.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::tile {

using kite::graphics::KtGraphic;
using kite::graphics::frames::KtFramesCollection;
using kite::graphics::frames::KtTileFrames;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

void KtTileblock::init(int32_t x_, int32_t y_, int32_t width_, int32_t height_) {
  KtSprite::init(x_, y_);
  makeGraphic(width_, height_, 0, true);
  set_active(false);
  set_immovable(true);
  set_moves(false);
}

void KtTileblock::destroy() {
  tileSprite = kite::util::KtDestroyUtil::destroy(tileSprite);
  KtSprite::destroy();
}

KtTileblock& KtTileblock::loadFrames(const Ref<KtFramesCollection>& tileFrames, int32_t empties) {
  if (!tileFrames) return *this;
  if (!tileSprite) tileSprite = make<KtSprite>();
  KtSprite& tiles = *tileSprite;
  tiles.set_frames(tileFrames);
  const int32_t spriteWidth = Num::toInt(tiles.get_width());
  const int32_t spriteHeight = Num::toInt(tiles.get_height());
  // Added as a double, so a large empties cannot overflow the sum.
  const double total = static_cast<double>(tiles.numFrames) + empties;
  auto self = std::static_pointer_cast<KtSprite>(shared_from_this());
  // Tiles of no size cannot cover the block: it keeps its size and shows nothing.
  if (spriteWidth <= 0 || spriteHeight <= 0) {
    kite::util::KtSpriteUtil::fill(self, 0);
    dirty = true;
    return *this;
  }
  const double w = get_width(), h = get_height();
  bool grown = false;
  // Rounds up to whole tiles: a width of 40 with 16-pixel tiles gives 40 / 16 + 1 = 3.5, cut to 3,
  // so 48. Exact multiples skip this, as the + 1 would add a needless tile.
  if (std::fmod(w, spriteWidth) != 0) {
    set_width(static_cast<double>(Num::toInt(w / spriteWidth + 1)) * spriteWidth);
    grown = true;
  }
  if (std::fmod(h, spriteHeight) != 0) {
    set_height(static_cast<double>(Num::toInt(h / spriteHeight + 1)) * spriteHeight);
    grown = true;
  }
  // A grown block needs a bitmap of the new size; otherwise the current one is cleared so tiles
  // from an earlier load do not show through.
  if (grown)
    makeGraphic(Num::toInt(get_width()), Num::toInt(get_height()), 0, true);
  else
    kite::util::KtSpriteUtil::fill(self, 0);
  const int32_t columns = Num::toInt(get_width() / spriteWidth);
  const int32_t rows = Num::toInt(get_height() / spriteHeight);
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      const double r = KtG::random->float_() * total;
      // With 4 frames and 6 empties the total is 10, so a cell is drawn when r is above 6, about
      // four times in ten.
      if (r > empties) {
        tiles.animation->randomFrame();
        tiles.drawFrame();
        stamp(tileSprite, column * spriteWidth, row * spriteHeight);
      }
    }
  }
  dirty = true;
  return *this;
}

// A missing or unloadable graphic leaves the block unchanged. For a 128 x 16 sheet, both sizes
// default to 16.
KtTileblock& KtTileblock::loadTiles(const kite::system::KtGraphicAsset& tileGraphic,
                                    int32_t tileWidth, int32_t tileHeight, int32_t empties) {
  if (tileGraphic.isNone()) return *this;
  Ref<KtGraphic> g = KtG::bitmap->add(tileGraphic);
  if (!g) return *this;
  if (tileWidth == 0) tileWidth = std::min(g->width, g->height);
  if (tileHeight == 0) tileHeight = std::min(g->height, tileWidth);
  return loadFrames(KtTileFrames::fromGraphic(g, kite::math::KtPoint::get(tileWidth, tileHeight)),
                    empties);
}

// Takes cell coordinates, not pixels: column 3 with 16-pixel tiles stamps at x = 48.
void KtTileblock::setTile(int32_t x_, int32_t y_, int32_t index) {
  if (!tileSprite) return;
  tileSprite->animation->set_frameIndex(index);
  stamp(tileSprite, x_ * Num::toInt(tileSprite->get_width()),
        y_ * Num::toInt(tileSprite->get_height()));
  dirty = true;
}

}  // namespace kite::tile

VELLUM_DEFINE_CLASS(kite::tile::KtTileblock, "kite.tile.KtTileblock", kite::KtSprite) {
  using kite::tile::KtTileblock;
  c.field("tileSprite", &KtTileblock::tileSprite).method("setTile", &KtTileblock::setTile);
}
