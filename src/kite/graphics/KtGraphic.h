#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace vellum::core {
class ClassInfo;
}
namespace vellum::display {
class BitmapData;
}

namespace kite::graphics {

// A cached bitmap in its least form: the key it is cached under, its source (an asset id or
// an image class) so the pixels can be loaded again, a use count and the persistence flag that
// protects it from clearCache. Frame collections, tile sheets and the other factories come with
// the full cache.
class KtGraphic : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtGraphic)
 public:
  // The persistence of graphics made without a flag of their own.
  static bool defaultPersist;

  // Made with the cache (the default): the graphic cached under the class's name, or a new one
  // made from an instance of the class (width and height 0) and cached.
  static vellum::core::Ref<KtGraphic> fromClass(const vellum::core::ClassInfo& source,
                                                bool unique = false,
                                                const std::string* key = nullptr,
                                                bool cache = true);
  static vellum::core::Ref<KtGraphic> fromBitmapData(
      const vellum::core::Ref<vellum::display::BitmapData>& source, bool unique = false,
      const std::string* key = nullptr, bool cache = true);
  // A plain-colour bitmap, keyed "<width>x<height>:<colour>" unless a key is given.
  static vellum::core::Ref<KtGraphic> fromRectangle(int32_t width, int32_t height, uint32_t color,
                                                    bool unique = false,
                                                    const std::string* key = nullptr);
  // Wraps the bitmap (a copy when unique) under the key, cached unless told otherwise.
  static vellum::core::Ref<KtGraphic> createGraphic(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap, const std::string& key,
      bool unique = false, bool cache = true);

  void init(const std::string& key, const vellum::core::Ref<vellum::display::BitmapData>& bitmap,
            std::optional<bool> persist = std::nullopt);

  std::string key;
  vellum::core::Ref<vellum::display::BitmapData> bitmap;
  int32_t width = 0;
  int32_t height = 0;
  std::string assetsKey;
  const vellum::core::ClassInfo* assetsClass = nullptr;
  bool persist = false;
  bool isDumped = false;
  bool unique = false;
  int32_t useCount = 0;
  bool destroyOnNoUse = true;

  bool get_canBeDumped() const { return assetsClass != nullptr || !assetsKey.empty(); }
  virtual void onContext();
  virtual void onAssetsReload();
  // Disposes the bitmap and drops it.
  void destroy() override;
  virtual vellum::core::Ref<vellum::display::BitmapData> set_bitmap(
      const vellum::core::Ref<vellum::display::BitmapData>& value);
  // A fresh bitmap from the source, or null.
  virtual vellum::core::Ref<vellum::display::BitmapData> getBitmapFromSystem();

  static vellum::core::Ref<vellum::display::BitmapData> copyOf(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap);
};

}  // namespace kite::graphics
