#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "kite/addons/ui/KtUISprite.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtGraphicAsset.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::display {
class BitmapData;
}
namespace kite::tile {
class KtTilemap;
}

namespace kite::addons::ui {

// The scalable panel: one source image cut into nine sections by a slice (x1, y1, x2, y2, the
// corners of the centre section) and shown at any size, corners kept, edges and centre
// stretched or tiled.
//
// Standard mode paints the sections into one bitmap that the engine's bitmap cache shares
// under a graphic key of source, slice, size, tile flags and smoothing. Sub-sprite mode places
// nine child sprites (and, with tile flags, five tile maps that repeat the edges and centre).
//
// The painter is the class-wide part: section bitmaps are cut once per source rectangle and
// kept in `sectionCache`; `cacheCounter` records per paint id (source, slice, paint rectangle)
// the section keys it used and how many standard panels hold it, so the sections go when the
// last holder lets go. Everything class-wide is shared without locking on the game thread, and
// no paint may start inside another.
class KtUI9SliceSprite : public KtUISprite {
  VELLUM_CLASS(KtUI9SliceSprite)
 public:
  static constexpr int32_t TILE_NONE = 0;
  static constexpr int32_t TILE_BOTH = 0x11;
  static constexpr int32_t TILE_H = 0x10;
  static constexpr int32_t TILE_V = 0x01;

  using Bitmap = vellum::core::Ref<vellum::display::BitmapData>;
  using Slice = std::optional<std::vector<int32_t>>;
  using RectRef = vellum::core::Ref<kite::math::KtRect>;
  using SpriteGroup = kite::group::KtSpriteGroup;
  using SectionMap = std::map<std::string, RectRef>;

  // What one paint id used: the nine section keys in section order, and the number of
  // standard panels that hold the id.
  struct CounterRecord {
    int32_t useCount = 0;
    std::vector<std::string> subKeys;
  };

  // The nine section names in the order their rectangles are set and their keys recorded.
  static const std::array<const char*, 9>& sectionNames();

  // ---- class-wide state (none of the maps exists before its first use)
  static inline bool useSectionCache = true;
  static inline std::optional<std::unordered_map<std::string, Bitmap>> sectionCache;
  static inline std::optional<std::unordered_map<std::string, CounterRecord>> cacheCounter;
  static inline std::optional<SectionMap> _staticRects;
  // The paint rectangle panels fill in and hand to the painter, and the section destination.
  static const RectRef& _staticKtRect();
  static const RectRef& _staticKtRect2();
  static inline vellum::geom::Rectangle _staticRect2;
  static inline vellum::geom::Rectangle _staticRect;
  static inline vellum::geom::Point _staticPoint;
  static inline vellum::geom::Point _staticPointZero;
  static inline vellum::geom::Matrix _staticMatrix;
  // Ids for which no image was found, each reported once.
  static inline std::set<std::string> _missingReported;

  // Puts every class-wide table and scratch value back to its start (tests).
  static void resetStatics();

  // ---- the painter

  // Paints the source, cut by the slice, over the paint rectangle's size into exactly one of
  // the target bitmap (at its origin) and the sub-sprite group (its nine members, by section
  // index). Returns the paint id and makes sure a counter record exists for it; with no slice
  // nothing happens and the result is "". A source that has no image paints nothing and is
  // reported once per id.
  static std::string paintScale9(const Bitmap& target, const std::string& assetId,
                                 const Slice& slice, const RectRef& rect,
                                 int32_t tile = TILE_NONE, bool smooth = false,
                                 const Bitmap& raw = nullptr,
                                 const vellum::core::Ref<SpriteGroup>& group = nullptr);
  // "<id>_<x1,y1,x2,y2>_<rectangle's debug text>".
  static std::string makePaintScale9Id(const std::string& assetId, const Slice& slice,
                                       const RectRef& rect);
  // Truncates the paint rectangle in place, then paints the nine sections of the map.
  static void paintCompoundBitmap(const Bitmap& target, const std::string& assetId,
                                  const SectionMap& sections, const RectRef& rect,
                                  int32_t tile = TILE_NONE, bool smooth = false,
                                  const Bitmap& raw = nullptr,
                                  const vellum::core::Ref<SpriteGroup>& group = nullptr);
  static void paintBitmapSection(const Bitmap& target, const std::string& assetId,
                                 const RectRef& source, const RectRef& destination,
                                 const Bitmap& sourceBitmap = nullptr, int32_t tile = TILE_NONE,
                                 bool smooth = false, const Bitmap& raw = nullptr);
  static void _paintBitmapSection(const Bitmap& target, const std::string& assetId,
                                  const RectRef& source, const RectRef& destination,
                                  const Bitmap& sourceBitmap = nullptr, int32_t tile = TILE_NONE,
                                  bool smooth = false, const Bitmap& raw = nullptr,
                                  const vellum::core::Ref<SpriteGroup>& group = nullptr,
                                  int32_t index = -1);
  // Fills the rectangle of the target with the section, stretched or tiled (the last tile cut
  // at the edge); or, given a group and an index, loads the section into that member and
  // scales it along the axes that are not tiled.
  static void bitmapFillRect(const Bitmap& target, const vellum::geom::Rectangle& fill,
                             const Bitmap& section, int32_t tile = TILE_NONE, bool smooth = false,
                             const vellum::core::Ref<SpriteGroup>& group = nullptr,
                             int32_t index = -1);
  // Four comma-separated integers, or none.
  static std::optional<vellum::geom::Rectangle> getRectFromString(const std::string& text);
  static std::optional<std::vector<int32_t>> getRectIntsFromString(const std::string& text);

  // ---- tile sheets of the sub-sprite mode

  // The section's leading fraction along the direction on a clear bitmap of the section's size;
  // none for a remainder of exactly 0.
  static Bitmap getRemainderPixels(const Bitmap& section, bool horizontal, double remainder);
  static Bitmap getTilePixels(const Bitmap& section, bool horizontal, double remainder);
  static Bitmap getTilePixels2(const Bitmap& section, double remainderX, double remainderY);

  // ---- the panel

  // The source is an asset id, a bitmap (then `id` names it in every key) or a cached graphic;
  // none means the stock chrome image. Only the rectangle's size is used. With `sizeOnly` the
  // panel takes its size and shows nothing until its first resize.
  void init(double x = 0, double y = 0,
            const kite::system::KtGraphicAsset& source = kite::system::KtGraphicAsset(),
            const vellum::geom::Rectangle& rect = vellum::geom::Rectangle(),
            const Slice& slices = std::nullopt, int32_t tile = TILE_NONE, bool smooth = false,
            const std::string& id = std::string(), double ratio = -1,
            const vellum::core::Ref<kite::math::KtPoint>& resizePoint = nullptr,
            int32_t ratioAxis = RESIZE_RATIO_Y, bool sizeOnly = false, bool subSprites = false);

  std::string paintScale9_id;
  Slice _slice9;
  int32_t _tile = TILE_NONE;
  bool _smooth = false;
  std::string _asset_id;
  bool _useSubSprites = false;
  vellum::core::Ref<SpriteGroup> _subSprites;
  // Top, bottom, left, right, middle; empty when the panel has none.
  std::vector<vellum::core::Ref<kite::tile::KtTilemap>> _subSpriteTiles;
  Bitmap _raw_pixels;

  // Sizes below one pixel become one; the ratio applies, then whole pixels; the resize point
  // stays in place.
  void resize(double width, double height) override;
  virtual void resizeStandard(int32_t width, int32_t height);
  virtual void resizeWithSubSprites(int32_t width, int32_t height);
  virtual void noLongerUsingCachedID(const std::string& id);
  virtual void purgeSections(const std::string& id);

  void destroy() override;
  void draw() override;
  bool set_visible(bool value) override;
  double set_x(double value) override;
  double set_y(double value) override;
  double get_width() override;
  double get_height() override;
  double set_alpha(double value) override;
  // In sub-sprite mode the members and tile maps draw on the panel's cameras.
  vellum::core::Ref<KtCameraList> set_cameras(const vellum::core::Ref<KtCameraList>& list) override;

  // The key the painted bitmap of this panel at that size is cached under.
  const std::string& graphicKey(int32_t width, int32_t height);

 private:
  // Rebuilds the five tile maps for the size and places them about the origin.
  void rebuildTiles(int32_t width, int32_t height);
  // Moves the members and the tile maps by the offset (sub-sprite mode).
  void moveSubParts(double dx, double dy);
  std::string _key;
  vellum::core::Ref<kite::math::KtPoint> _size;
};

}  // namespace kite::addons::ui
