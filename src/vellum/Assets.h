#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vellum/events/EventDispatcher.h"

namespace vellum::display {
class BitmapData;
}

namespace vellum {

class AssetCache;

// The display list's view of the asset registry (loom::Assets): texts, bytes and decoded
// bitmaps by asset id, with a cache of bitmaps. When a library changes, the cache is emptied
// and "change" is dispatched to the listeners added here.
class Assets {
 public:
  Assets() = delete;

  static AssetCache& cache();

  // False for an id that names no asset (or cannot name one).
  static bool exists(const std::string& id, const std::string& type = std::string());
  // None when the asset is missing; a refused id raises the system error.
  static std::optional<std::string> getText(const std::string& id);
  static std::optional<std::vector<uint8_t>> getBytes(const std::string& id);
  // The decoded image (PNG or JPEG), or none when the id has no image. With the cache, one
  // shared bitmap per id; without, a new bitmap on every call. A refused id and bad image
  // data raise the system error naming the id.
  static core::Ref<display::BitmapData> getBitmapData(const std::string& id, bool useCache = true);
  static std::vector<std::string> list(const std::string& type = std::string());

  static void addEventListener(const std::string& type, const events::Listener& listener);
  static void removeEventListener(const std::string& type, const events::Listener& listener);
  static bool hasEventListener(const std::string& type);
  static events::EventDispatcher& dispatcher();
};

}  // namespace vellum
