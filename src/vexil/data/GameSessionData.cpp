/*
 * Holds the session's screen settings and two caches, of graphics and of bitmaps, both looked up
 * by string key. Entries are released through KtDestroyUtil when the caches are cleared or when a
 * new bitmap evicts an old one, so a bitmap handed out by the cache may be disposed while a caller
 * still holds it. The dump functions only read the caches and build text.
 */
#include "vexil/data/GameSessionData.h"

#include <vector>

#include "kite/KtG.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

vellum::core::Ref<GameSessionData> GameSessionData::SESSION;

using vellum::core::Num;

void GameSessionData::init() {
  // Takes the size once; a later change of KtG's width or height does not reach this point.
  resolution = std::make_shared<vellum::geom::Point>(kite::KtG::width, kite::KtG::height);
}

void GameSessionData::clear() {
  squareHeight = -1;
  if (resolution) resolution->setTo(-1, -1);
  // Take each entry out before releasing it, so a destroy that reaches back into the cache
  // meets a consistent map.
  std::vector<std::string> keys;
  // Keys are collected first because a destroy that changes the map could invalidate an iterator
  // running over it.
  for (const auto& [k, v] : entityGraphics) keys.push_back(k);
  for (const auto& k : keys) {
    auto it = entityGraphics.find(k);
    // An earlier destroy may already have removed this key.
    if (it == entityGraphics.end()) continue;
    GraphicsRef g = it->second;
    entityGraphics.erase(it);
    kite::util::KtDestroyUtil::destroy(g);
  }
  keys.clear();
  for (const auto& [k, v] : entityBitmaps) keys.push_back(k);
  for (const auto& k : keys) {
    auto it = entityBitmaps.find(k);
    if (it == entityBitmaps.end()) continue;
    BitmapRef b = it->second;
    entityBitmaps.erase(it);
    kite::util::KtDestroyUtil::dispose(b);
  }
}

void GameSessionData::destroy() {
  clear();
  // Drops entries that were added while clear was running and so were not in its key list.
  entityGraphics.clear();
  entityBitmaps.clear();
}

std::string GameSessionData::dumpKeys() {
  std::string out;
  bool first = true;
  for (const auto& [k, v] : entityBitmaps) {
    if (!first) out += "\n";
    first = false;
    out += k;
  }
  return out;
}

// Without verbose the text ends after the totals; with it the graphics keys follow on one line,
// then a line per bitmap. A missing resolution prints as zeros.
std::string GameSessionData::dumpReport(bool verbose) {
  std::string out = "SESSION resolution=(x=" + Num::toText(resolution ? resolution->x : 0.0) +
                    ", y=" + Num::toText(resolution ? resolution->y : 0.0) +
                    ") fullscreen=" + (fullscreen ? "true" : "false") + "\n";
  std::string graphicsKeys;
  bool firstKey = true;
  for (const auto& [k, v] : entityGraphics) {
    if (!firstKey) graphicsKeys += ",";
    firstKey = false;
    graphicsKeys += k;
  }
  // Summed as a double, so that many bitmaps together cannot overflow an int32_t.
  double total = 0;
  std::string lines;
  bool first = true;
  for (const auto& [k, v] : entityBitmaps) {
    total += bmpSize(v);
    if (!first) lines += "\n";
    first = false;
    lines += "(" + bmpInfo(v) + " , " + k + ")";
  }
  // Keeps two decimals: 1500000 bytes is 1.4305 MB, 143.05 after scaling, and so 1.43.
  double mb = Conventions::toInt(total / 1048576.0 * 100.0) / 100.0;
  out += "entityGraphics: " + std::to_string(entityGraphics.size()) +
         " bitmaps: " + std::to_string(entityBitmaps.size()) + " (" + Num::toText(mb) + " MB)";
  if (verbose) out += "\n" + graphicsKeys + "\n" + lines;
  return out;
}

void GameSessionData::setEntityGraphics(const std::string& key, const GraphicsRef& graphics) {
  entityGraphics[key] = graphics;
}

GameSessionData::GraphicsRef GameSessionData::getEntityGraphics(const std::string& key) {
  auto it = entityGraphics.find(key);
  return it == entityGraphics.end() ? nullptr : it->second;
}

GameSessionData::BitmapRef GameSessionData::getEntityBitmap(const std::string& key) {
  auto it = entityBitmaps.find(key);
  return it == entityBitmaps.end() ? nullptr : it->second;
}

// Tells a key stored with a null bitmap, which gives true, from an absent one; getEntityBitmap
// returns null for both.
bool GameSessionData::checkEntityBitmap(const std::string& key) {
  return entityBitmaps.count(key) != 0;
}

void GameSessionData::setEntityBitmap(const std::string& key, const BitmapRef& bitmap, bool copy,
                                      const std::string& evict) {
  auto held = entityBitmaps.find(key);
  // Storing the same bitmap again must stop here, or the eviction below could dispose the very
  // bitmap being kept.
  if (held != entityBitmaps.end() && held->second == bitmap) return;
  for (auto it = entityBitmaps.begin(); it != entityBitmaps.end(); ++it) {
    // Matches evict anywhere in the key, and at most one entry goes, the first found.
    if (it->first.find(evict) == std::string::npos) continue;
    // Holds the bitmap past the erase, which destroys the map's own reference. The loop must then
    // end, as the iterator is no longer valid.
    BitmapRef old = it->second;
    entityBitmaps.erase(it);
    kite::util::KtDestroyUtil::dispose(old);
    break;
  }
  // With copy the cache owns a clone, so disposing it later leaves the caller's bitmap alone. A
  // null bitmap is stored as null.
  entityBitmaps[key] = copy && bitmap ? bitmap->clone() : bitmap;
}

// Estimates bytes as 4 per pixel with transparency and 3 without: 100 by 50 gives 20000 or 15000.
int32_t GameSessionData::bmpSize(const BitmapRef& bitmap) {
  if (!bitmap) return 0;
  return Num::wrapMul(Num::wrapMul(bitmap->width(), bitmap->height()),
                      bitmap->transparent() ? 4 : 3);
}

std::string GameSessionData::bmpInfo(const BitmapRef& bitmap) {
  if (!bitmap) return "null";
  // Keeps one decimal: 20000 bytes is 19.53 KB, shown as 19.5.
  double kb = Conventions::toInt(bmpSize(bitmap) / 1024.0 * 10.0) / 10.0;
  return Num::toText(kb) + " KB " + std::to_string(bitmap->width()) + "x" +
         std::to_string(bitmap->height());
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::GameSessionData, "com.corvanta.vexil.GameSessionData",
                    vellum::core::Object) {
  // Registers the plain settings by name; the caches and the resolution are not among them.
  c.field("fullscreen", &GameSessionData::fullscreen)
      .field("squareHeight", &GameSessionData::squareHeight)
      .field("widthInSquares", &GameSessionData::widthInSquares)
      .field("heightInSquares", &GameSessionData::heightInSquares)
      .field("spriteModeIsHD", &GameSessionData::spriteModeIsHD)
      .constructor();
}
