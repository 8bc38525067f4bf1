#include "vellum/Assets.h"

#include "loom/Assets.h"
#include "vellum/AssetCache.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/Event.h"

namespace vellum {

using core::Ref;
using display::BitmapData;

namespace {

void onLibraryChange() {
  Assets::cache().clear();
  auto event = core::make<events::Event>(events::Event::CHANGE);
  Assets::dispatcher().dispatchEvent(*event);
}

// Listens to the registry from the first use of this side of it.
void listenToRegistry() {
  static const bool listening = (loom::Assets::addChangeListener(&onLibraryChange), true);
  (void)listening;
}

}  // namespace

AssetCache& Assets::cache() {
  static Ref<AssetCache> instance = core::make<AssetCache>();
  return *instance;
}

events::EventDispatcher& Assets::dispatcher() {
  static Ref<events::EventDispatcher> instance = core::make<events::EventDispatcher>();
  return *instance;
}

bool Assets::exists(const std::string& id, const std::string& type) {
  listenToRegistry();
  return loom::Assets::exists(id, type);
}

std::optional<std::string> Assets::getText(const std::string& id) {
  listenToRegistry();
  return loom::Assets::getText(id);
}

std::optional<std::vector<uint8_t>> Assets::getBytes(const std::string& id) {
  listenToRegistry();
  return loom::Assets::getBytes(id);
}

Ref<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
  listenToRegistry();
  loom::Assets::checkId(id);
  AssetCache& c = cache();
  if (useCache && c.enabled) {
    // A cached bitmap that was disposed is loaded again rather than handed out empty.
    Ref<BitmapData> cached = c.getBitmapData(id);
    if (cached && !cached->disposed()) return cached;
  }
  if (!loom::Assets::exists(id, "IMAGE")) return nullptr;
  auto bytes = loom::Assets::getBytes(id);
  if (!bytes) return nullptr;
  Ref<BitmapData> bitmap;
  try {
    bitmap = BitmapData::fromBytes(*bytes);
  } catch (const core::Error& e) {
    throw core::Error("Image asset \"" + id + "\" cannot be decoded: " + e.message());
  }
  if (useCache && c.enabled && bitmap) c.setBitmapData(id, bitmap);
  return bitmap;
}

std::vector<std::string> Assets::list(const std::string& type) {
  listenToRegistry();
  return loom::Assets::list(type);
}

void Assets::addEventListener(const std::string& type, const events::Listener& listener) {
  listenToRegistry();
  dispatcher().addEventListener(type, listener);
}

void Assets::removeEventListener(const std::string& type, const events::Listener& listener) {
  dispatcher().removeEventListener(type, listener);
}

bool Assets::hasEventListener(const std::string& type) {
  return dispatcher().hasEventListener(type);
}

}  // namespace vellum
