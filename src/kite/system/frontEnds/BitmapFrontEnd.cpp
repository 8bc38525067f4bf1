#include "kite/system/frontEnds/BitmapFrontEnd.h"

#include <vector>

#include "kite/graphics/KtGraphic.h"
#include "vellum/display/BitmapData.h"

namespace kite::system::frontEnds {

using kite::graphics::KtGraphic;
using vellum::core::Ref;

namespace {

std::vector<std::string> keysOf(const BitmapFrontEnd::Cache& cache) {
  std::vector<std::string> keys;
  keys.reserve(cache.size());
  for (const auto& [k, v] : cache) keys.push_back(k);
  return keys;
}

}  // namespace

void BitmapFrontEnd::init() {
  clearCache();
}

Ref<KtGraphic> BitmapFrontEnd::create(int32_t width, int32_t height, uint32_t color, bool unique,
                                      const std::string* key) {
  return KtGraphic::fromRectangle(width, height, color, unique, key);
}

Ref<KtGraphic> BitmapFrontEnd::addGraphic(const Ref<KtGraphic>& graphic) {
  if (!graphic) return graphic;
  if (!_cache) _cache = std::make_unique<Cache>();
  _cache->emplace(graphic->key, graphic);
  return graphic;
}

Ref<KtGraphic> BitmapFrontEnd::get(const std::string& key) const {
  if (!_cache) return nullptr;
  auto it = _cache->find(key);
  return it == _cache->end() ? nullptr : it->second;
}

bool BitmapFrontEnd::checkCache(const std::string& key) const {
  return get(key) != nullptr;
}

std::string BitmapFrontEnd::findKeyForBitmap(const Ref<vellum::display::BitmapData>& bitmap) const {
  if (!_cache || !bitmap) return {};
  for (const auto& [k, g] : *_cache)
    if (g && g->bitmap == bitmap) return k;
  return {};
}

std::string BitmapFrontEnd::generateKey(const std::string& systemKey, const std::string* userKey,
                                        bool unique) const {
  std::string key = userKey ? *userKey : systemKey;
  if (unique || key.empty()) key = getUniqueKey(key);
  return key;
}

std::string BitmapFrontEnd::getUniqueKey(const std::string& baseKey) const {
  std::string base = baseKey.empty() ? "pixels" : baseKey;
  if (!checkCache(base)) return base;
  for (int64_t i = 0;; ++i) {
    std::string candidate = base + std::to_string(i);
    if (!checkCache(candidate)) return candidate;
  }
}

void BitmapFrontEnd::remove(const Ref<KtGraphic>& graphic) {
  if (graphic) removeByKey(graphic->key);
}

void BitmapFrontEnd::removeByKey(const std::string& key) {
  if (!_cache) return;
  auto it = _cache->find(key);
  if (it == _cache->end()) return;
  Ref<KtGraphic> graphic = it->second;
  _cache->erase(it);
  if (graphic) graphic->destroy();
}

void BitmapFrontEnd::clearCache() {
  if (!_cache) _cache = std::make_unique<Cache>();
  if (_cache->empty()) return;
  for (const auto& key : keysOf(*_cache)) {
    auto graphic = get(key);
    if (graphic && !graphic->persist) removeByKey(key);
  }
}

void BitmapFrontEnd::onContext() {
  if (!_cache) return;
  for (const auto& key : keysOf(*_cache)) {
    auto graphic = get(key);
    if (graphic && graphic->isDumped) graphic->onContext();
  }
}

void BitmapFrontEnd::onAssetsReload(vellum::events::Event& /*event*/) {
  if (!_cache) return;
  for (const auto& key : keysOf(*_cache)) {
    auto graphic = get(key);
    if (graphic && graphic->get_canBeDumped()) graphic->onAssetsReload();
  }
}

}  // namespace kite::system::frontEnds
