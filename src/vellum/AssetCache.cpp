/*
 * Holds references to bitmaps in a hash map by id and shows reflection the flag, removal and
 * clearing; the map's methods work the same whatever `enabled` says.
 */
#include "vellum/AssetCache.h"

#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace vellum {

// Uses find because operator[] would insert a null entry for an unknown id.
core::Ref<display::BitmapData> AssetCache::getBitmapData(const std::string& id) const {
  auto it = _bitmapData.find(id);
  return it == _bitmapData.end() ? nullptr : it->second;
}

bool AssetCache::hasBitmapData(const std::string& id) const {
  return _bitmapData.count(id) != 0;
}

void AssetCache::setBitmapData(const std::string& id,
                               const core::Ref<display::BitmapData>& bitmap) {
  // Replaces an earlier bitmap; a null is stored too, and hasBitmapData then answers true.
  _bitmapData[id] = bitmap;
}

bool AssetCache::removeBitmapData(const std::string& id) {
  return _bitmapData.erase(id) != 0;
}

void AssetCache::clear() {
  _bitmapData.clear();
}

}  // namespace vellum

VELLUM_DEFINE_CLASS(vellum::AssetCache, "vellum.AssetCache", vellum::core::Object) {
  c.field("enabled", &vellum::AssetCache::enabled)
      .method("removeBitmapData", &vellum::AssetCache::removeBitmapData)
      .method("clear", &vellum::AssetCache::clear);
}
