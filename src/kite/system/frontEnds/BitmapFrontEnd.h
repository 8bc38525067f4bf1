#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kite/system/KtGraphicAsset.h"
#include "vellum/core/Object.h"

namespace vellum::core {
class ClassInfo;
}
namespace vellum::display {
class BitmapData;
}
namespace vellum::events {
class Event;
}
namespace kite::math {
class KtPoint;
class KtRect;
}  // namespace kite::math
namespace kite::graphics {
class KtGraphic;
}
namespace kite::graphics::frames {
class KtFrame;
}

namespace kite::system::frontEnds {

// The engine's one cache of pixels: graphics by string key. Makes the keys, finds, adds and
// removes graphics, clears the cache on a change of screen (sparing persistent graphics),
// drops graphics nobody uses, passes reload and context events on, and owns the white frame
// that solid rectangles are drawn with. Reached as KtG::bitmap.
//
// Removing a graphic destroys it (its bitmap is disposed), but holders keep a valid object:
// graphics are shared, so a sprite that still holds one draws nothing rather than reading
// freed pixels.
class BitmapFrontEnd : public vellum::core::Object {
  VELLUM_CLASS(BitmapFrontEnd)

 public:
  using Key = std::optional<std::string>;
  using Cache = std::unordered_map<std::string, vellum::core::Ref<kite::graphics::KtGraphic>>;

  void init();

  // Calls onAssetsReload of every graphic that can be loaded again; the event (the asset
  // library's "change") is not read.
  virtual void onAssetsReload(vellum::events::Event& event);
  virtual void onContext();
  virtual void dumpCache();
  virtual void undumpCache();
  virtual bool checkCache(const std::string& key) const;
  // A plain-colour graphic (KtGraphic::fromRectangle).
  virtual vellum::core::Ref<kite::graphics::KtGraphic> create(int32_t width, int32_t height,
                                                              uint32_t color, bool unique = false,
                                                              const Key& key = std::nullopt);
  // The graphic for a graphic, a bitmap or an asset id; none when the source gives none.
  virtual vellum::core::Ref<kite::graphics::KtGraphic> add(const KtGraphicAsset& source,
                                                           bool unique = false,
                                                           const Key& key = std::nullopt);
  // Stores the graphic under its key unless the key is taken (the first entry stays);
  // returns the graphic given.
  virtual vellum::core::Ref<kite::graphics::KtGraphic> addGraphic(
      const vellum::core::Ref<kite::graphics::KtGraphic>& graphic);
  virtual vellum::core::Ref<kite::graphics::KtGraphic> get(const std::string& key) const;
  // The key of a graphic that holds this very bitmap object, or none.
  virtual Key findKeyForBitmap(const vellum::core::Ref<vellum::display::BitmapData>& bitmap) const;
  virtual std::string getKeyForClass(const vellum::core::ClassInfo& cls) const;
  // The caller's key when given, else the derived one; made unique when asked or when both
  // are none.
  virtual std::string generateKey(const Key& systemKey, const Key& userKey,
                                  bool unique = false) const;
  // The base ("pixels" when none) when free, else the base followed by the first free number
  // (a number freed by moving a graphic out of `_cache` directly may be passed over).
  virtual std::string getUniqueKey(const Key& baseKey = std::nullopt) const;
  // key + "_Region:x_y_w_h" + "_FrameSize:x_y" + "_Spaces:x_y" + "_Border:x_y", each part only
  // when given.
  virtual std::string getKeyWithSpacesAndBorders(
      const std::string& key, const vellum::core::Ref<kite::math::KtPoint>& frameSize = nullptr,
      const vellum::core::Ref<kite::math::KtPoint>& frameSpacing = nullptr,
      const vellum::core::Ref<kite::math::KtPoint>& frameBorder = nullptr,
      const vellum::core::Ref<kite::math::KtRect>& region = nullptr) const;
  // Removes and destroys the graphic when it is the one cached under its key.
  virtual void remove(const vellum::core::Ref<kite::graphics::KtGraphic>& graphic);
  virtual void removeByKey(const Key& key);
  // Removes the graphic when its use count is exactly 0 and it is not persistent.
  virtual void removeIfNoUse(const vellum::core::Ref<kite::graphics::KtGraphic>& graphic);
  // Removes every graphic that is not persistent, in use or not.
  virtual void clearCache();
  // Removes every graphic with a use count of 0 or below that is not persistent and is
  // destroyed on no use.
  virtual void clearUnused();
  // The largest bitmap side the renderer accepts.
  virtual int32_t get_maxTextureSize() const;
  // A frame over a persistent 10 by 10 opaque white graphic, made on first read.
  virtual vellum::core::Ref<kite::graphics::frames::KtFrame> get_whitePixel();

  // The map itself, for callers that move a graphic to another key without destroying it;
  // made by the constructor.
  std::unique_ptr<Cache> _cache;
  vellum::core::Ref<kite::graphics::frames::KtFrame> _whitePixel;

 private:
  std::vector<std::string> keys() const;
  // A key removed may be a number below where getUniqueKey's search starts.
  void freedKey(const std::string& key);

  // Per base of getUniqueKey: every number below is taken.
  mutable std::unordered_map<std::string, int64_t> _takenBelow;
};

}  // namespace kite::system::frontEnds
