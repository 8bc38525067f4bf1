/*
 * Keeps graphics in a map by string key and decides which key a new one gets and when one is
 * destroyed. The graphics themselves are made by KtGraphic's static functions, while addGraphic
 * does the storing. Each removal made here ends in removeByKey, which takes the entry out, reports
 * the freed key to the number search and destroys the graphic. Passes that may change the cache
 * walk a list of keys copied beforehand. getUniqueKey and freedKey share the search positions in
 * _takenBelow and must stay in step.
 */
#include "kite/system/frontEnds/BitmapFrontEnd.h"

#include <algorithm>
#include <string_view>

#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/Assets.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::system::frontEnds {

using kite::graphics::KtGraphic;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;

void BitmapFrontEnd::init() {
  // On a new object this makes the empty map; there is nothing to remove yet.
  clearCache();
}

// A copy of the keys lets callers remove entries, or call code that does, while they loop. They
// look each key up again with get, which gives null for one that has gone in the meantime.
std::vector<std::string> BitmapFrontEnd::keys() const {
  std::vector<std::string> result;
  if (!_cache) return result;
  result.reserve(_cache->size());
  for (const auto& entry : *_cache) result.push_back(entry.first);
  return result;
}

void BitmapFrontEnd::onAssetsReload(vellum::events::Event&) {
  for (const auto& k : keys()) {
    auto graphic = get(k);
    if (graphic && graphic->get_canBeDumped()) graphic->onAssetsReload();
  }
}

void BitmapFrontEnd::onContext() {
  for (const auto& k : keys()) {
    auto graphic = get(k);
    if (graphic && graphic->isDumped) graphic->onContext();
  }
}

void BitmapFrontEnd::dumpCache() {
  for (const auto& k : keys()) {
    auto graphic = get(k);
    if (graphic && graphic->get_canBeDumped()) graphic->dump();
  }
}

void BitmapFrontEnd::undumpCache() {
  for (const auto& k : keys()) {
    auto graphic = get(k);
    if (graphic && graphic->isDumped) graphic->undump();
  }
}

// An entry holding null counts as free: addGraphic may replace it and getUniqueKey may hand out
// its key.
bool BitmapFrontEnd::checkCache(const std::string& key) const {
  if (!_cache) return false;
  auto it = _cache->find(key);
  return it != _cache->end() && it->second;
}

Ref<KtGraphic> BitmapFrontEnd::create(int32_t width, int32_t height, uint32_t color, bool unique,
                                      const Key& key) {
  return KtGraphic::fromRectangle(width, height, color, unique, key);
}

Ref<KtGraphic> BitmapFrontEnd::add(const KtGraphicAsset& source, bool unique, const Key& key) {
  // The forms are tried in a fixed order, graphic, bitmap, asset id, and the first one present
  // decides.
  if (auto graphic = source.graphic()) return KtGraphic::fromGraphic(graphic, unique, key);
  if (auto bitmap = source.bitmap()) return KtGraphic::fromBitmapData(bitmap, unique, key);
  if (const std::string* id = source.assetId()) return KtGraphic::fromAssetKey(*id, unique, key);
  return nullptr;
}

Ref<KtGraphic> BitmapFrontEnd::addGraphic(const Ref<KtGraphic>& graphic) {
  if (!_cache) _cache = std::make_unique<Cache>();
  // A graphic without a key is returned but not stored. The return value does not tell whether it
  // was stored, so a caller that needs to know has to look the key up.
  if (graphic && graphic->key && !checkCache(*graphic->key)) (*_cache)[*graphic->key] = graphic;
  return graphic;
}

Ref<KtGraphic> BitmapFrontEnd::get(const std::string& key) const {
  if (!_cache) return nullptr;
  auto it = _cache->find(key);
  return it == _cache->end() ? nullptr : it->second;
}

BitmapFrontEnd::Key BitmapFrontEnd::findKeyForBitmap(const Ref<BitmapData>& bitmap) const {
  // Walks the cache itself: nothing changes it here, so no list of its keys is made.
  if (!bitmap || !_cache) return std::nullopt;
  for (const auto& [k, graphic] : *_cache)
    if (graphic && graphic->bitmap == bitmap) return k;
  return std::nullopt;
}

std::string BitmapFrontEnd::getKeyForClass(const vellum::core::ClassInfo& cls) const {
  return cls.name();
}

std::string BitmapFrontEnd::generateKey(const Key& systemKey, const Key& userKey,
                                        bool unique) const {
  // The caller's key wins over the derived one. Unless unique is set it is returned without a look
  // at the cache, so it may name a graphic already there.
  Key key = userKey ? userKey : systemKey;
  if (unique || !key) return getUniqueKey(key);
  return *key;
}

std::string BitmapFrontEnd::getUniqueKey(const Key& baseKey) const {
  const std::string base = baseKey.value_or("pixels");
  if (!checkCache(base)) return base;
  // A screen makes hundreds under one base: the search starts where the last one ended
  // instead of asking for every number taken again.
  int64_t& from = _takenBelow[base];
  // A base seen for the first time starts at 0. With "pixels" and "pixels0" cached, the search
  // passes 0, returns "pixels1" and keeps 1 as its next start.
  for (int64_t i = from;; ++i) {
    std::string candidate = base + std::to_string(i);
    if (checkCache(candidate)) continue;
    // Kept at the number handed out, not one past it: the key is still free until a graphic is
    // stored under it.
    from = i;
    return candidate;
  }
}

void BitmapFrontEnd::freedKey(const std::string& key) {
  // Every base is tried, because one key can fit several: "a12" is number 12 of base "a" and
  // number 2 of base "a1".
  for (auto& [base, from] : _takenBelow) {
    if (key.size() <= base.size() || key.compare(0, base.size(), base) != 0) continue;
    // Only the numbers getUniqueKey spells: digits, no leading zero, within range.
    const std::string_view digits = std::string_view(key).substr(base.size());
    // Eighteen digits always fit in an int64_t, so stoll below cannot run out of range.
    if (digits.size() > 18 || (digits.size() > 1 && digits[0] == '0') ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    // The start only ever moves down. If it is 5, freeing number 2 lowers it to 2, while freeing
    // number 9 leaves it at 5.
    from = std::min<int64_t>(from, std::stoll(std::string(digits)));
  }
}

// The labels keep equal pairs apart: a spacing and a border of the same size give different keys.
std::string BitmapFrontEnd::getKeyWithSpacesAndBorders(
    const std::string& key, const Ref<kite::math::KtPoint>& frameSize,
    const Ref<kite::math::KtPoint>& frameSpacing, const Ref<kite::math::KtPoint>& frameBorder,
    const Ref<kite::math::KtRect>& region) const {
  std::string result = key;
  auto pair = [](double a, double b) { return Num::toText(a) + "_" + Num::toText(b); };
  if (region)
    result += "_Region:" + pair(region->x, region->y) + "_" + pair(region->width, region->height);
  if (frameSize) result += "_FrameSize:" + pair(frameSize->x, frameSize->y);
  if (frameSpacing) result += "_Spaces:" + pair(frameSpacing->x, frameSpacing->y);
  if (frameBorder) result += "_Border:" + pair(frameBorder->x, frameBorder->y);
  return result;
}

void BitmapFrontEnd::remove(const Ref<KtGraphic>& graphic) {
  // Only the very graphic stored under its key: an uncached graphic that shares a key with a
  // cached one must not destroy the one other users draw.
  if (graphic && graphic->key && get(*graphic->key) == graphic) removeByKey(graphic->key);
}

void BitmapFrontEnd::removeByKey(const Key& key) {
  if (!key || !_cache) return;
  auto it = _cache->find(*key);
  if (it == _cache->end()) return;
  // This reference keeps the graphic alive once the map lets go of it. It also protects the key,
  // which may be the graphic's own field when the call comes from remove.
  Ref<KtGraphic> graphic = it->second;
  // An asset's bitmap leaves with its graphic; the asset cache may keep its pixels.
  vellum::Assets::cache.keepPixelsOf(*key, graphic ? graphic->bitmap : nullptr);
  _cache->erase(*key);
  freedKey(*key);
  // Destroyed last, when the entry is out of the map and the key has been read for the last time.
  if (graphic) graphic->destroy();
}

// Unlike clearUnused, this does not ask get_destroyOnNoUse. Going through remove, it leaves alone
// a graphic that is not the one cached under its key.
void BitmapFrontEnd::removeIfNoUse(const Ref<KtGraphic>& graphic) {
  if (graphic && graphic->get_useCount() == 0 && !graphic->persist) remove(graphic);
}

void BitmapFrontEnd::clearCache() {
  if (!_cache) _cache = std::make_unique<Cache>();
  for (const auto& k : keys()) {
    auto graphic = get(k);
    if (graphic && !graphic->persist) removeByKey(k);
  }
}

void BitmapFrontEnd::clearUnused() {
  for (const auto& k : keys()) {
    auto graphic = get(k);
    if (graphic && graphic->get_useCount() <= 0 && !graphic->persist &&
        graphic->get_destroyOnNoUse())
      removeByKey(k);
  }
}

int32_t BitmapFrontEnd::get_maxTextureSize() const {
  // The renderer is the software one: its limit is the largest bitmap it can hold.
  return BitmapData::MAX_DIMENSION;
}

Ref<kite::graphics::frames::KtFrame> BitmapFrontEnd::get_whitePixel() {
  if (!_whitePixel) {
    auto bitmap = vellum::core::make<BitmapData>(10, 10, true, 0xFFFFFFFFu);
    // Asking for a unique key gives "whitePixels" a number if that name is taken, so a graphic
    // already stored under it is not reused.
    auto graphic = add(bitmap, true, std::string("whitePixels"));
    // Keeps clearCache and clearUnused from destroying the graphic under the frame remembered
    // below. removeByKey does not check this flag.
    graphic->persist = true;
    _whitePixel = graphic->get_imageFrame()->get_frame();
  }
  return _whitePixel;
}

}  // namespace kite::system::frontEnds

VELLUM_DEFINE_CLASS(kite::system::frontEnds::BitmapFrontEnd, "kite.system.frontEnds.BitmapFrontEnd",
                    vellum::core::Object) {
  using kite::system::frontEnds::BitmapFrontEnd;
  c.accessor("maxTextureSize", &BitmapFrontEnd::get_maxTextureSize)
      .accessor("whitePixel", &BitmapFrontEnd::get_whitePixel)
      .method("clearCache", &BitmapFrontEnd::clearCache)
      .method("clearUnused", &BitmapFrontEnd::clearUnused)
      .method("checkCache", &BitmapFrontEnd::checkCache);
}
