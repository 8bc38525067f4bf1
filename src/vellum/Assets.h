#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/events/EventDispatcher.h"

namespace vellum::display {
class BitmapData;
}
namespace vellum::media {
class Sound;
}
namespace vellum::text {
class Font;
}

namespace vellum {

// The display list's view of the asset registry (loom::Assets): bitmaps and sounds made from
// the libraries' assets, with caches of their own, and the "change" event, dispatched when a
// library changed (the caches are emptied first).
class Assets {
 public:
  Assets() = delete;

  static bool exists(const std::string& id, const std::string& type = std::string());
  static std::string getPath(const std::string& id);
  static std::optional<std::vector<uint8_t>> getBytes(const std::string& id);
  static std::optional<std::string> getText(const std::string& id);
  // Refused with the system's error over `maxBytes`, by size before reading where known.
  static std::optional<std::string> getText(const std::string& id, size_t maxBytes);
  static std::vector<std::string> list(const std::string& type = std::string());
  // With the cache, the registry's shared bitmap; without it a fresh one at every call (a
  // copy of the cache's, when it holds the pixels as decoded). The
  // cache keeps the bitmaps used last, up to BITMAP_CACHE_BYTES of pixels; an older one is
  // shared only while something else still holds it, so the art of screens left behind goes.
  static core::Ref<display::BitmapData> getBitmapData(const std::string& id, bool useCache = true);
  // A fresh bitmap, as getBitmapData without the cache gives, for a caller that keeps its
  // own: pixels decoded ahead are handed over rather than copied (a large map piece copied is
  // most of its opening's cost), so a later request for the id decodes it again.
  static core::Ref<display::BitmapData> takeBitmapData(const std::string& id);
  static constexpr size_t BITMAP_CACHE_BYTES = 16u << 20;
  // Has the pictures of the ids decoded on worker threads, for the next screen's opening:
  // each id the cache does not hold, whose library names the file it decodes. getBitmapData
  // then takes the pixels instead of decoding them (waiting, if a worker is still at it); a
  // file that fails is decoded again there and reported as before. At most
  // BITMAP_CACHE_BYTES of pixels wait to be taken. Pixels a request without the cache takes
  // are kept as decoded while the list lasts: further such requests copy them instead of
  // decoding.
  static void decodeAhead(const std::vector<std::string>& ids);
  // The library's refusePicture (loom::Assets); when it serves another picture from now on,
  // what the cache and the decodes ahead hold of the id is dropped.
  static bool refusePicture(const std::string& id, const std::string& why);
  // Waits until the pictures asked for ahead are decoded (or failed): a test's opening then
  // takes every one that was decoded instead of decoding it again.
  static void settleDecodesAhead();
  // A screen was created. Pictures decoded ahead and not taken are dropped once two screens
  // have opened since they were asked for (a hub may pass on to the screen they are for);
  // a new list drops those of the list before.
  static void screenOpened();
  // While set, each id getBitmapData decodes on the calling thread (neither cached nor
  // decoded ahead) is appended to the list: what a screen's opening still decodes itself.
  // Null stops it.
  static void watchDecodes(std::vector<std::string>* into);
  static core::Ref<media::Sound> getSound(const std::string& id, bool useCache = true);
  // A display-list font made from the library's font (its name and glyph source, not its
  // path), kept in the cache under the id; an empty font (no name, no glyphs, not cached)
  // when the library has no font for the id. Nothing is registered: text finds fonts
  // through the registered list, which the asset table fills.
  static core::Ref<text::Font> getFont(const std::string& id, bool useCache = true);

  struct Cache {
    void removeBitmapData(const std::string& id);
    // The bitmap under the id is about to be disposed by a holder that owns it. When it is
    // the one the cache shares and holds within the budget, unchanged since its decode, the
    // cache keeps its pixels uncopied in a bitmap of its own (the next screen decodes
    // nothing); when the cache's own is another, as decoded, that one stays; otherwise the
    // id is forgotten, as removeBitmapData does.
    void keepPixelsOf(const std::string& id, const core::Ref<display::BitmapData>& leaving);
    void removeSound(const std::string& id);
    void removeFont(const std::string& id);
    void clear();
  };
  static Cache cache;

  static void addEventListener(const std::string& type, const events::Listener& listener);
  static void removeEventListener(const std::string& type, const events::Listener& listener);
  static bool hasEventListener(const std::string& type);
  static bool dispatchEvent(events::Event& event);
};

}  // namespace vellum
