#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "vellum/core/Object.h"

namespace vellum::display {
class BitmapData;
}
namespace vellum::events {
class Event;
}
namespace kite::graphics {
class KtGraphic;
}

namespace kite::system::frontEnds {

// The cache of graphics by key, in its least form: storing, finding and removing graphics,
// key generation, and the clearing that state switches and resets run.
class BitmapFrontEnd : public vellum::core::Object {
 public:
  using Cache = std::map<std::string, vellum::core::Ref<kite::graphics::KtGraphic>>;

  void init();

  // Null only until the first clearCache, which the constructor runs.
  std::unique_ptr<Cache> _cache;

  // A plain-colour graphic (see KtGraphic::fromRectangle).
  vellum::core::Ref<kite::graphics::KtGraphic> create(int32_t width, int32_t height, uint32_t color,
                                                      bool unique = false,
                                                      const std::string* key = nullptr);
  // Stores the graphic under its key unless the key is taken; the first entry wins.
  vellum::core::Ref<kite::graphics::KtGraphic> addGraphic(
      const vellum::core::Ref<kite::graphics::KtGraphic>& graphic);
  vellum::core::Ref<kite::graphics::KtGraphic> get(const std::string& key) const;
  bool checkCache(const std::string& key) const;
  // The key of the graphic that holds this very bitmap, or empty.
  std::string findKeyForBitmap(const vellum::core::Ref<vellum::display::BitmapData>& bitmap) const;
  // The caller's key when given, else the derived one; made unique when asked or when empty.
  std::string generateKey(const std::string& systemKey, const std::string* userKey,
                          bool unique = false) const;
  // The base ("pixels" when empty) when free, else the base with the first free counter.
  std::string getUniqueKey(const std::string& baseKey = std::string()) const;
  void remove(const vellum::core::Ref<kite::graphics::KtGraphic>& graphic);
  // Takes the graphic out of the cache and destroys it.
  void removeByKey(const std::string& key);
  // Drops every graphic that is not persistent, in use or not.
  void clearCache();
  void onContext();
  void onAssetsReload(vellum::events::Event& event);
};

}  // namespace kite::system::frontEnds
