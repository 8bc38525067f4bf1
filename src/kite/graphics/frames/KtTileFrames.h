#pragma once

#include <cstdint>
#include <vector>

#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/system/KtGraphicAsset.h"

namespace kite::graphics::frames {

class KtAtlasFrames;

// A graphic, a region of it or one atlas frame cut into a grid of equal tiles, numbered row by
// row (tile (c, r) has index r * numCols + c). The factories look among the graphic's tile
// collections first, so a graphic cut the same way twice gives one collection. Also builds
// padded copies of sheets and packs several tile sets into one new sheet.
//
// A collection keeps the very tile size, region and spacing objects it is built with.
class KtTileFrames : public KtFramesCollection {
  VELLUM_CLASS(KtTileFrames)

 public:
  // The grid of the region (whole graphic when none); a zero region width or height reaches
  // the graphic's edge. Sizes are floored in place; only whole tiles are cut.
  static vellum::core::Ref<KtTileFrames> fromGraphic(
      const vellum::core::Ref<KtGraphic>& graphic,
      const vellum::core::Ref<kite::math::KtPoint>& tileSize,
      vellum::core::Ref<kite::math::KtRect> region = nullptr,
      vellum::core::Ref<kite::math::KtPoint> tileSpacing = nullptr);
  // None when the source gives no graphic.
  static vellum::core::Ref<KtTileFrames> fromRectangle(
      const kite::system::KtGraphicAsset& source,
      const vellum::core::Ref<kite::math::KtPoint>& tileSize,
      vellum::core::Ref<kite::math::KtRect> region = nullptr,
      vellum::core::Ref<kite::math::KtPoint> tileSpacing = nullptr);
  // The grid over the atlas frame's untrimmed picture.
  static vellum::core::Ref<KtTileFrames> fromFrame(
      const vellum::core::Ref<KtFrame>& frame,
      const vellum::core::Ref<kite::math::KtPoint>& tileSize,
      vellum::core::Ref<kite::math::KtPoint> tileSpacing = nullptr);
  // One row of exactly these frames (shared, not copied); none when they belong to different
  // graphics or have different source sizes.
  static vellum::core::Ref<KtTileFrames> fromFrames(
      const std::vector<vellum::core::Ref<KtFrame>>& frames);
  // The atlas frames whose names start with the prefix, ordered by their number; none when
  // no name matches.
  static vellum::core::Ref<KtTileFrames> fromAtlasByPrefix(
      const vellum::core::Ref<KtAtlasFrames>& frames, const std::string& prefix);
  static vellum::core::Ref<KtTileFrames> fromBitmapAddSpacesAndBorders(
      const kite::system::KtGraphicAsset& source,
      const vellum::core::Ref<kite::math::KtPoint>& tileSize,
      const vellum::core::Ref<kite::math::KtPoint>& tileSpacing = nullptr,
      const vellum::core::Ref<kite::math::KtPoint>& tileBorder = nullptr,
      const vellum::core::Ref<kite::math::KtRect>& region = nullptr);
  static vellum::core::Ref<KtTileFrames> fromFrameAddSpacesAndBorders(
      const vellum::core::Ref<KtFrame>& frame,
      const vellum::core::Ref<kite::math::KtPoint>& tileSize,
      const vellum::core::Ref<kite::math::KtPoint>& tileSpacing = nullptr,
      const vellum::core::Ref<kite::math::KtPoint>& tileBorder = nullptr);
  static vellum::core::Ref<KtTileFrames> combineTileSets(
      const std::vector<kite::system::KtGraphicAsset>& bitmaps,
      const vellum::core::Ref<kite::math::KtPoint>& tileSize,
      const vellum::core::Ref<kite::math::KtPoint>& tileSpacing = nullptr,
      const vellum::core::Ref<kite::math::KtPoint>& tileBorder = nullptr);
  // Packs every tile of the collections into one new cached sheet with spacing and borders.
  static vellum::core::Ref<KtTileFrames> combineTileFrames(
      const std::vector<vellum::core::Ref<KtTileFrames>>& tileSets,
      const vellum::core::Ref<kite::math::KtPoint>& tileSpacing = nullptr,
      const vellum::core::Ref<kite::math::KtPoint>& tileBorder = nullptr);
  static vellum::core::Ref<KtTileFrames> findFrame(
      const vellum::core::Ref<KtGraphic>& graphic,
      const vellum::core::Ref<kite::math::KtPoint>& tileSize,
      const vellum::core::Ref<kite::math::KtRect>& region = nullptr,
      const vellum::core::Ref<KtFrame>& atlasFrame = nullptr,
      const vellum::core::Ref<kite::math::KtPoint>& tileSpacing = nullptr,
      const vellum::core::Ref<kite::math::KtPoint>& border = nullptr);

  void init(const vellum::core::Ref<KtGraphic>& parent,
            const vellum::core::Ref<kite::math::KtPoint>& border = nullptr);

  // None outside the grid.
  virtual vellum::core::Ref<KtFrame> getByTilePosition(int32_t column, int32_t row);
  // Whether this grid was cut with these values; a weak argument goes back to its pool.
  virtual bool equals(const vellum::core::Ref<kite::math::KtPoint>& tileSize,
                      const vellum::core::Ref<kite::math::KtRect>& region = nullptr,
                      const vellum::core::Ref<KtFrame>& atlasFrame = nullptr,
                      const vellum::core::Ref<kite::math::KtPoint>& tileSpacing = nullptr,
                      const vellum::core::Ref<kite::math::KtPoint>& border = nullptr);
  vellum::core::Ref<KtFramesCollection> addBorder(
      const vellum::core::Ref<kite::math::KtPoint>& border) override;
  void destroy() override;

  vellum::core::Ref<KtFrame> atlasFrame;
  vellum::core::Ref<kite::math::KtRect> region;
  vellum::core::Ref<kite::math::KtPoint> tileSize;
  vellum::core::Ref<kite::math::KtPoint> tileSpacing;
  int32_t numRows = 0;
  int32_t numCols = 0;

 private:
  struct Values {
    double regionX, regionY, regionWidth, regionHeight;
    double tileX, tileY, spaceX, spaceY, borderX, borderY;
  };
  bool matches(const KtFrame* atlas, const Values& v) const;
  static Values lookupValues(const vellum::core::Ref<KtGraphic>& graphic,
                             const vellum::core::Ref<kite::math::KtPoint>& tileSize,
                             const vellum::core::Ref<kite::math::KtRect>& region,
                             const vellum::core::Ref<KtFrame>& atlasFrame,
                             const vellum::core::Ref<kite::math::KtPoint>& tileSpacing,
                             const vellum::core::Ref<kite::math::KtPoint>& border);
  // The frames came from a frame list and belong to another collection.
  bool _sharedFrames = false;
  // The region is the atlas frame's own rectangle.
  bool _regionOfAtlasFrame = false;
};

}  // namespace kite::graphics::frames
