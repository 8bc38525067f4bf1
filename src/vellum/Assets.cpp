#include "vellum/Assets.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/DecodeAhead.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/Event.h"
#include "vellum/media/Sound.h"
#include "vellum/text/Font.h"

namespace vellum {

using core::Ref;

namespace {

// A cached bitmap: held while it is among the last used within the budget, else only seen.
struct CachedBitmap {
  Ref<display::BitmapData> held;
  std::weak_ptr<display::BitmapData> seen;
  size_t bytes = 0;
  uint64_t used = 0;
  // The bitmap's version as decoded: a later one means someone drew on it.
  uint64_t version = 0;
};

struct State {
  std::map<std::string, CachedBitmap> bitmaps;
  size_t heldBytes = 0;
  uint64_t uses = 0;
  std::map<std::string, Ref<media::Sound>> sounds;
  std::map<std::string, Ref<text::Font>> fonts;
  Ref<events::EventDispatcher> dispatcher;
  // Screen openings the pictures decoded ahead still wait through.
  int openingsLeft = 0;
  std::vector<std::string>* watchedDecodes = nullptr;
  // Pixels taken from ahead by a request without the cache, as decoded: the opening's further
  // such requests copy them. Dropped with the list they came from.
  std::map<std::string, Ref<display::BitmapData>> takenAhead;
};

// Apart from State: its threads end at exit after nothing else needs it.
DecodeAhead& ahead() {
  static DecodeAhead decoder(3, Assets::BITMAP_CACHE_BYTES);
  return decoder;
}

void onLibraryChanged();

State& state() {
  static State s = [] {
    State st;
    st.dispatcher = core::make<events::EventDispatcher>();
    loom::Assets::changed = &onLibraryChanged;
    return st;
  }();
  return s;
}

void onLibraryChanged() {
  Assets::cache.clear();
  auto event = core::make<events::Event>(events::Event::CHANGE, false, false);
  state().dispatcher->dispatchEvent(*event);
}

}  // namespace

Assets::Cache Assets::cache;

bool Assets::exists(const std::string& id, const std::string& type) {
  state();
  return loom::Assets::exists(id, type);
}

std::string Assets::getPath(const std::string& id) {
  return loom::Assets::getPath(id);
}

std::optional<std::vector<uint8_t>> Assets::getBytes(const std::string& id) {
  return loom::Assets::getBytes(id);
}

std::optional<std::string> Assets::getText(const std::string& id) {
  return loom::Assets::getText(id);
}

std::optional<std::string> Assets::getText(const std::string& id, size_t maxBytes) {
  return loom::Assets::getText(id, maxBytes);
}

std::vector<std::string> Assets::list(const std::string& type) {
  return loom::Assets::list(type);
}

namespace {

void release(State& s, CachedBitmap& entry) {
  if (entry.held) s.heldBytes -= entry.bytes;
  entry.held = nullptr;
}

// Holds the entry as the last used, then lets the least recently used others go until the
// held ones fit the budget, dropping then the entries neither held nor alive elsewhere.
void hold(State& s, CachedBitmap& entry, const Ref<display::BitmapData>& bitmap) {
  entry.used = ++s.uses;
  if (!entry.held) {
    entry.held = bitmap;
    s.heldBytes += entry.bytes;
  }
  bool released = false;
  while (s.heldBytes > Assets::BITMAP_CACHE_BYTES) {
    CachedBitmap* oldest = nullptr;
    for (auto& [key, other] : s.bitmaps)
      if (other.held && &other != &entry && (!oldest || other.used < oldest->used)) oldest = &other;
    if (!oldest) break;
    release(s, *oldest);
    released = true;
  }
  if (released)
    std::erase_if(s.bitmaps, [](const auto& e) { return !e.second.held && e.second.seen.expired(); });
}

// The entry's bitmap while it still lives undisposed (held, or shared by another holder).
Ref<display::BitmapData> living(const CachedBitmap& entry) {
  Ref<display::BitmapData> bitmap = entry.held;
  if (!bitmap) bitmap = entry.seen.lock();
  return bitmap && !bitmap->disposed() ? bitmap : nullptr;
}

}  // namespace

Ref<display::BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
  auto& s = state();
  if (useCache) {
    if (auto it = s.bitmaps.find(id); it != s.bitmaps.end()) {
      if (Ref<display::BitmapData> bitmap = living(it->second)) {
        hold(s, it->second, bitmap);
        return bitmap;
      }
      release(s, it->second);
      s.bitmaps.erase(it);
    }
  }
  if (!useCache) {
    // The cache's pixels, as decoded, copied for the caller: a copy costs far less than a
    // decode, and the cache keeps them for the next caller.
    if (auto it = s.bitmaps.find(id); it != s.bitmaps.end()) {
      const Ref<display::BitmapData> bitmap = it->second.held;
      if (bitmap && !bitmap->disposed() && bitmap->version() == it->second.version) {
        hold(s, it->second, bitmap);
        return bitmap->clone();
      }
    }
  }
  Ref<display::BitmapData> bitmap;
  if (auto it = s.takenAhead.find(id); it != s.takenAhead.end()) {
    if (!useCache) return it->second->clone();
    bitmap = it->second;
    s.takenAhead.erase(it);
  } else if (auto decoded = ahead().take(id)) {
    bitmap = display::BitmapData::fromDecoded(std::move(*decoded));
    // Taken once, but an opening may ask again without the cache: each such request copies.
    if (!useCache) {
      s.takenAhead[id] = bitmap;
      return bitmap->clone();
    }
  } else {
    bitmap = loom::Assets::getImage(id);
    if (s.watchedDecodes) s.watchedDecodes->push_back(id);
  }
  if (bitmap && useCache) {
    CachedBitmap& entry = s.bitmaps[id];
    entry.seen = bitmap;
    entry.bytes = static_cast<size_t>(bitmap->width()) * static_cast<size_t>(bitmap->height()) * 4;
    entry.version = bitmap->version();
    hold(s, entry, bitmap);
  }
  return bitmap;
}

Ref<display::BitmapData> Assets::takeBitmapData(const std::string& id) {
  auto& s = state();
  if (auto it = s.takenAhead.find(id); it != s.takenAhead.end()) {
    Ref<display::BitmapData> bitmap = std::move(it->second);
    s.takenAhead.erase(it);
    return bitmap;
  }
  if (auto decoded = ahead().take(id))
    return display::BitmapData::fromDecoded(std::move(*decoded));
  return getBitmapData(id, false);
}

bool Assets::refusePicture(const std::string& id, const std::string& why) {
  if (!loom::Assets::refusePicture(id, why)) return false;
  cache.removeBitmapData(id);
  auto& s = state();
  s.takenAhead.erase(id);
  (void)ahead().take(id);
  return true;
}

void Assets::decodeAhead(const std::vector<std::string>& ids) {
  auto& s = state();
  // A new list replaces the one before: what it does not name again is not kept.
  ahead().retain(ids);
  std::erase_if(s.takenAhead, [&](const auto& e) {
    return std::find(ids.begin(), ids.end(), e.first) == ids.end();
  });
  // The screen they are for, or a hub that passes on to it.
  s.openingsLeft = ids.empty() ? 0 : 2;
  for (const auto& id : ids) {
    if (auto it = s.bitmaps.find(id); it != s.bitmaps.end() && living(it->second)) continue;
    const std::string file = loom::Assets::imageFile(id);
    if (!file.empty()) ahead().request(id, file);
  }
}

void Assets::settleDecodesAhead() { ahead().settle(); }

void Assets::screenOpened() {
  auto& s = state();
  if (s.openingsLeft > 0 && --s.openingsLeft > 0) return;
  ahead().clear();
  s.takenAhead.clear();
}

void Assets::watchDecodes(std::vector<std::string>* into) { state().watchedDecodes = into; }

Ref<media::Sound> Assets::getSound(const std::string& id, bool useCache) {
  auto& s = state();
  if (useCache) {
    auto it = s.sounds.find(id);
    if (it != s.sounds.end()) return it->second;
  }
  std::string symbol;
  auto lib = loom::Assets::libraryFor(id, symbol);
  if (!lib || !lib->exists(symbol, "SOUND")) return nullptr;
  auto bytes = lib->getBytes(symbol);
  auto sound = core::make<media::Sound>(bytes ? std::move(*bytes) : std::vector<uint8_t>{});
  if (useCache) s.sounds[id] = sound;
  return sound;
}

Ref<text::Font> Assets::getFont(const std::string& id, bool useCache) {
  auto& s = state();
  if (useCache) {
    auto it = s.fonts.find(id);
    if (it != s.fonts.end()) return it->second;
  }
  auto loaded = loom::Assets::getFont(id);
  if (!loaded) return core::make<text::Font>();
  auto font = text::Font::fromLoomFont(*loaded);
  if (useCache) s.fonts[id] = font;
  return font;
}

void Assets::Cache::removeBitmapData(const std::string& id) {
  auto& s = state();
  if (auto it = s.bitmaps.find(id); it != s.bitmaps.end()) {
    release(s, it->second);
    s.bitmaps.erase(it);
  }
}

void Assets::Cache::keepPixelsOf(const std::string& id, const Ref<display::BitmapData>& leaving) {
  auto& s = state();
  auto it = s.bitmaps.find(id);
  if (it == s.bitmaps.end()) return;
  CachedBitmap& entry = it->second;
  if (leaving && entry.held == leaving && !leaving->disposed() &&
      leaving->version() == entry.version) {
    entry.held = leaving->disposeInto();
    entry.seen = entry.held;
    entry.version = entry.held->version();
    return;
  }
  // Another bitmap under the id, as decoded, is not the one leaving: it stays.
  if (leaving && entry.held && entry.held != leaving && !entry.held->disposed() &&
      entry.held->version() == entry.version)
    return;
  release(s, entry);
  s.bitmaps.erase(it);
}

void Assets::Cache::removeSound(const std::string& id) {
  state().sounds.erase(id);
}

void Assets::Cache::removeFont(const std::string& id) {
  state().fonts.erase(id);
}

void Assets::Cache::clear() {
  // A changed library may name other files.
  ahead().clear();
  state().takenAhead.clear();
  state().bitmaps.clear();
  state().heldBytes = 0;
  state().sounds.clear();
  state().fonts.clear();
}

void Assets::addEventListener(const std::string& type, const events::Listener& listener) {
  state().dispatcher->addEventListener(type, listener);
}

void Assets::removeEventListener(const std::string& type, const events::Listener& listener) {
  state().dispatcher->removeEventListener(type, listener);
}

bool Assets::hasEventListener(const std::string& type) {
  return state().dispatcher->hasEventListener(type);
}

bool Assets::dispatchEvent(events::Event& event) {
  return state().dispatcher->dispatchEvent(event);
}

}  // namespace vellum
