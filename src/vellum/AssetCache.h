#pragma once

#include <string>
#include <unordered_map>

#include "vellum/core/Object.h"

namespace vellum::display {
class BitmapData;
}

namespace vellum {

// The bitmaps the asset registry has handed out with its cache on, by asset id.
class AssetCache : public core::Object {
  VELLUM_CLASS(AssetCache)

 public:
  bool enabled = true;

  // None when the id has no cached bitmap.
  core::Ref<display::BitmapData> getBitmapData(const std::string& id) const;
  bool hasBitmapData(const std::string& id) const;
  void setBitmapData(const std::string& id, const core::Ref<display::BitmapData>& bitmap);
  // Forgets the id's bitmap, so the next request loads it anew; true when there was one.
  bool removeBitmapData(const std::string& id);
  void clear();

 private:
  std::unordered_map<std::string, core::Ref<display::BitmapData>> _bitmapData;
};

}  // namespace vellum
