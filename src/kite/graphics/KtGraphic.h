#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kite/graphics/frames/KtFrameCollectionType.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace vellum::core {
class ClassInfo;
}
namespace vellum::display {
class BitmapData;
class Tilesheet;
}  // namespace vellum::display
namespace kite::math {
class KtPoint;
}
namespace kite::graphics::frames {
class KtAtlasFrames;
class KtFrame;
class KtFramesCollection;
class KtImageFrame;
}  // namespace kite::graphics::frames

namespace kite::graphics {

// One bitmap as the engine shares it: the key it is cached under, the source its pixels can
// be loaded again from (an asset id or a bitmap class), a use count that removes it from the
// cache when the last user lets go, a persistence flag that protects it from cache clearing,
// the tile sheet of the tile render path and the frame collections cut from it.
//
// Graphics are shared: the cache and every user hold references, so a graphic destroyed by
// the cache stays a valid object for its remaining holders (its bitmap disposed: reading
// gives 0, drawing draws nothing). Its frame collections are dropped, not destroyed, so
// frames still held keep their regions.
class KtGraphic : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtGraphic)

 public:
  using Key = std::optional<std::string>;
  using CollectionList = std::vector<vellum::core::Ref<frames::KtFramesCollection>>;
  using CollectionTable = std::map<frames::KtFrameCollectionType, CollectionList>;

  // The persistence of graphics made without a flag of their own.
  static bool defaultPersist;

  // The factories return the graphic cached under the key they derive (or the caller's key)
  // when there is one; else they load or build the bitmap and cache a new graphic. With the
  // unique flag the key is made unique and the bitmap copied; without the cache flag the
  // graphic has no key and is not stored.
  // None when the asset library has no image of that id.
  static vellum::core::Ref<KtGraphic> fromAssetKey(const std::string& source, bool unique = false,
                                                   const Key& key = std::nullopt,
                                                   bool cache = true);
  // An instance of the class made with (0, 0); none when it is not a bitmap.
  static vellum::core::Ref<KtGraphic> fromClass(const vellum::core::ClassInfo& source,
                                                bool unique = false, const Key& key = std::nullopt,
                                                bool cache = true);
  static vellum::core::Ref<KtGraphic> fromBitmapData(
      const vellum::core::Ref<vellum::display::BitmapData>& source, bool unique = false,
      const Key& key = std::nullopt, bool cache = true);
  // The frame painted at its source size, cached under "<parent key>:<frame name>".
  static vellum::core::Ref<KtGraphic> fromFrame(const vellum::core::Ref<frames::KtFrame>& source,
                                                bool unique = false, const Key& key = std::nullopt);
  static vellum::core::Ref<KtGraphic> fromFrames(
      const vellum::core::Ref<frames::KtFramesCollection>& source, bool unique = false,
      const Key& key = std::nullopt);
  // The graphic itself, or with the unique flag a new graphic over a copy of its bitmap.
  static vellum::core::Ref<KtGraphic> fromGraphic(const vellum::core::Ref<KtGraphic>& source,
                                                  bool unique = false,
                                                  const Key& key = std::nullopt);
  // A plain-colour bitmap, keyed "<width>x<height>:<colour as a signed integer>".
  static vellum::core::Ref<KtGraphic> fromRectangle(int32_t width, int32_t height, uint32_t color,
                                                    bool unique = false,
                                                    const Key& key = std::nullopt);
  // Wraps the bitmap (a copy when unique). With the cache flag it is stored under the key
  // unless the key is taken (the new graphic is then returned uncached); without, it has no
  // key. None for no bitmap.
  static vellum::core::Ref<KtGraphic> createGraphic(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap, const Key& key,
      bool unique = false, bool cache = true);
  // A copy when unique, else the bitmap itself.
  static vellum::core::Ref<vellum::display::BitmapData> getBitmap(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap, bool unique = false);

  void init(Key key, const vellum::core::Ref<vellum::display::BitmapData>& bitmap = nullptr,
            std::optional<bool> persist = std::nullopt);

  // Releases no pixels: the software renderer has no context to lose.
  virtual void dump();
  // Loads the pixels again from the source; keeps the bitmap when there is none.
  virtual void undump();
  virtual void onContext();
  virtual void onAssetsReload();
  // Disposes the bitmap (the reference stays, to a disposed bitmap), clears the key, the
  // sources and the image frame, and drops the collection table without destroying the
  // collections. Safe twice.
  void destroy() override;
  // Files a collection under its type; one without a type is not recorded.
  virtual void addFrameCollection(const vellum::core::Ref<frames::KtFramesCollection>& collection);
  // The stored list of that type, made empty when missing. Raises the null-reference error
  // on a destroyed graphic.
  virtual CollectionList& getFramesCollections(const frames::KtFrameCollectionType& type);
  // A new empty frame of that size; a weak size goes back to its pool.
  virtual vellum::core::Ref<frames::KtFrame> getEmptyFrame(
      const vellum::core::Ref<kite::math::KtPoint>& size);
  virtual vellum::core::Ref<vellum::display::Tilesheet> get_tilesheet();
  // A fresh bitmap from the class or the asset (a copy when unique), or none.
  virtual vellum::core::Ref<vellum::display::BitmapData> getBitmapFromSystem();
  virtual bool get_canBeDumped() const { return assetsClass != nullptr || assetsKey.has_value(); }
  virtual int32_t get_useCount() const { return _useCount; }
  // At 0 or below the graphic leaves the cache (and is destroyed) unless it is persistent
  // or destroyOnNoUse is off; the count is stored in any case.
  virtual int32_t set_useCount(int32_t value);
  virtual bool get_destroyOnNoUse() const { return _destroyOnNoUse; }
  virtual bool set_destroyOnNoUse(bool value);
  // The collection of the whole bitmap, made on first use.
  virtual vellum::core::Ref<frames::KtImageFrame> get_imageFrame();
  // The atlas collection with no border, or none; looked up on every read.
  virtual vellum::core::Ref<frames::KtAtlasFrames> get_atlasFrames();
  // None is ignored (and returned).
  virtual vellum::core::Ref<vellum::display::BitmapData> set_bitmap(
      const vellum::core::Ref<vellum::display::BitmapData>& value);

  Key key;
  vellum::core::Ref<vellum::display::BitmapData> bitmap;
  int32_t width = 0;
  int32_t height = 0;
  std::optional<std::string> assetsKey;
  const vellum::core::ClassInfo* assetsClass = nullptr;
  bool persist = false;
  bool isDumped = false;
  bool unique = false;
  // None once destroyed.
  vellum::core::Ref<CollectionTable> frameCollections;

  vellum::core::Ref<frames::KtImageFrame> _imageFrame;
  vellum::core::Ref<vellum::display::Tilesheet> _tilesheet;
  int32_t _useCount = 0;
  bool _destroyOnNoUse = true;
};

}  // namespace kite::graphics
