#include "kite/addons/ui/KtUI9SliceSprite.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/tile/KtTilemap.h"
#include "kite/tile/KtTilemapAutoTiling.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/BlendMode.h"

namespace kite::addons::ui {

using kite::math::KtPoint;
using kite::math::KtRect;
using kite::tile::KtTilemap;
using kite::tile::KtTilemapAutoTiling;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

constexpr const char* S_TOP_LEFT = "top.left";
constexpr const char* S_TOP = "top";
constexpr const char* S_TOP_RIGHT = "top.right";
constexpr const char* S_LEFT = "left";
constexpr const char* S_MIDDLE = "middle";
constexpr const char* S_RIGHT = "right";
constexpr const char* S_BOTTOM_LEFT = "bottom.left";
constexpr const char* S_BOTTOM = "bottom";
constexpr const char* S_BOTTOM_RIGHT = "bottom.right";

constexpr size_t SECTIONS = 9;
constexpr size_t TILE_MAPS = 5;

Ref<KtRect>& scratch1() {
  static Ref<KtRect> r;
  return r;
}
Ref<KtRect>& scratch2() {
  static Ref<KtRect> r;
  return r;
}

void truncate(KtRect& r) {
  r.x = Num::toInt(r.x);
  r.y = Num::toInt(r.y);
  r.width = Num::toInt(r.width);
  r.height = Num::toInt(r.height);
}

void appendInt(std::string& out, int64_t v) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, end);
}

std::string sectionKey(const std::string& assetId, const KtRect& r) {
  std::string key = assetId;
  for (double v : {r.x, r.y, r.width, r.height}) {
    key += '_';
    appendInt(key, static_cast<int64_t>(v));
  }
  key += '_';
  return key;
}

int32_t sliceAt(const KtUI9SliceSprite::Slice& slice, size_t i) {
  return slice && i < slice->size() ? (*slice)[i] : 0;
}

// Exactly one target: a bitmap, or the nine members of a sprite group.
void checkTarget(const char* routine, const KtUI9SliceSprite::Bitmap& target,
                 const Ref<KtUI9SliceSprite::SpriteGroup>& group) {
  if (!target == !group)
    throw Error(std::string("KtUI9SliceSprite.") + routine +
                ": paints into a bitmap or into a sprite group, not both and not neither");
  if (group && (!group->group || group->group->members->size() < SECTIONS))
    throw Error(std::string("KtUI9SliceSprite.") + routine +
                ": the sprite group needs nine members");
}

}  // namespace

const std::array<const char*, 9>& KtUI9SliceSprite::sectionNames() {
  static const std::array<const char*, 9> names = {S_TOP_LEFT, S_TOP,         S_TOP_RIGHT,
                                                    S_LEFT,     S_MIDDLE,      S_RIGHT,
                                                    S_BOTTOM_LEFT, S_BOTTOM, S_BOTTOM_RIGHT};
  return names;
}

const KtUI9SliceSprite::RectRef& KtUI9SliceSprite::_staticKtRect() {
  auto& r = scratch1();
  if (!r) r = KtRect::get();
  return r;
}

const KtUI9SliceSprite::RectRef& KtUI9SliceSprite::_staticKtRect2() {
  auto& r = scratch2();
  if (!r) r = KtRect::get();
  return r;
}

void KtUI9SliceSprite::resetStatics() {
  useSectionCache = true;
  sectionCache.reset();
  cacheCounter.reset();
  _staticRects.reset();
  scratch1() = nullptr;
  scratch2() = nullptr;
  _staticRect2 = {};
  _staticRect = {};
  _staticPoint = {};
  _staticPointZero = {};
  _staticMatrix.identity();
  _missingReported.clear();
}

namespace {
// Tests and a restarted game start from an empty section cache.
const bool staticsReset = KtG::addStartReset(&KtUI9SliceSprite::resetStatics);
}  // namespace

// ---- the painter

std::string KtUI9SliceSprite::paintScale9(const Bitmap& target, const std::string& assetId,
                                          const Slice& slice, const RectRef& rect, int32_t tile,
                                          bool smooth, const Bitmap& raw,
                                          const Ref<SpriteGroup>& group) {
  if (!slice) return std::string();
  checkTarget("paintScale9", target, group);
  if (!rect) throw Error("KtUI9SliceSprite.paintScale9: no paint rectangle");
  const int32_t x1 = sliceAt(slice, 0), y1 = sliceAt(slice, 1), x2 = sliceAt(slice, 2),
                y2 = sliceAt(slice, 3);
  // The source is looked up once for the whole paint; the sections take it from here. A
  // picture that ends before its slices gives way to the game's own where there is one.
  Bitmap source = raw ? raw : U::pictureAtLeast(assetId, std::max(x1, x2), std::max(y1, y2));
  if (!source && !raw) source = U::getBmp(assetId);
  int32_t w = 0, h = 0;
  if (source) {
    w = source->width();
    h = source->height();
  } else if (auto graphic = kite::KtG::bitmap->get(assetId)) {
    w = graphic->width;
    h = graphic->height;
  }
  if (!_staticRects) {
    _staticRects.emplace();
    for (const char* name : sectionNames()) (*_staticRects)[name] = KtRect::get();
  }
  auto& rects = *_staticRects;
  rects[S_TOP_LEFT]->set(0, 0, x1, y1);
  rects[S_TOP]->set(x1, 0, x2 - x1, y1);
  rects[S_TOP_RIGHT]->set(x2, 0, w - x2, y1);
  rects[S_LEFT]->set(0, y1, x1, y2 - y1);
  rects[S_MIDDLE]->set(x1, y1, x2 - x1, y2 - y1);
  rects[S_RIGHT]->set(x2, y1, w - x2, y2 - y1);
  rects[S_BOTTOM_LEFT]->set(0, y2, x1, h - y2);
  rects[S_BOTTOM]->set(x1, y2, x2 - x1, h - y2);
  rects[S_BOTTOM_RIGHT]->set(x2, y2, w - x2, h - y2);
  if (!cacheCounter) cacheCounter.emplace();
  std::string id = makePaintScale9Id(assetId, slice, rect);
  auto [it, added] = cacheCounter->try_emplace(id);
  if (added) {
    it->second.subKeys.reserve(SECTIONS);
    for (const char* name : sectionNames())
      it->second.subKeys.push_back(sectionKey(assetId, *rects[name]));
  }
  if (!source) {
    // Nothing to cut the sections from.
    if (_missingReported.insert(assetId).second)
      vellum::core::Trace::trace(
          vellum::core::Dynamic("KtUI9SliceSprite: no image for \"" + assetId + "\""));
    truncate(*rect);
    return id;
  }
  paintCompoundBitmap(target, assetId, rects, rect, tile, smooth, source, group);
  return id;
}

std::string KtUI9SliceSprite::makePaintScale9Id(const std::string& assetId, const Slice& slice,
                                                const RectRef& rect) {
  std::string id = assetId;
  id += '_';
  if (slice) {
    for (size_t i = 0; i < slice->size(); ++i) {
      if (i > 0) id += ',';
      appendInt(id, (*slice)[i]);
    }
  }
  id += '_';
  id += rect ? rect->toString() : std::string("null");
  return id;
}

void KtUI9SliceSprite::paintCompoundBitmap(const Bitmap& target, const std::string& assetId,
                                           const SectionMap& sections, const RectRef& rect,
                                           int32_t tile, bool smooth, const Bitmap& raw,
                                           const Ref<SpriteGroup>& group) {
  checkTarget("paintCompoundBitmap", target, group);
  truncate(*rect);
  const double rw = rect->width, rh = rect->height;
  auto section = [&](const char* name) -> const RectRef& {
    auto it = sections.find(name);
    if (it == sections.end() || !it->second)
      throw Error(std::string("KtUI9SliceSprite.paintCompoundBitmap: no section \"") + name + "\"");
    return it->second;
  };
  const RectRef& tl = section(S_TOP_LEFT);
  const RectRef& tr = section(S_TOP_RIGHT);
  const RectRef& t = section(S_TOP);
  const RectRef& bl = section(S_BOTTOM_LEFT);
  const RectRef& br = section(S_BOTTOM_RIGHT);
  const RectRef& b = section(S_BOTTOM);
  const RectRef& l = section(S_LEFT);
  const RectRef& r = section(S_RIGHT);
  const RectRef& m = section(S_MIDDLE);
  const RectRef& d = _staticKtRect2();
  // Each row reads the sections the rows before it have truncated.
  auto paint = [&](const RectRef& source, int32_t flags, int32_t index, auto&& destination) {
    truncate(*source);
    destination();
    _paintBitmapSection(target, assetId, source, d, nullptr, flags, smooth, raw, group, index);
  };
  paint(tl, TILE_NONE, 0, [&] { d->set(0, 0, tl->width, tl->height); });
  paint(tr, TILE_NONE, 1, [&] { d->set(rw - tr->width, 0, tr->width, tr->height); });
  paint(t, tile & TILE_H, 2,
        [&] { d->set(tl->width, 0, rw - tl->width - tr->width, t->height); });
  paint(bl, TILE_NONE, 3, [&] { d->set(0, rh - bl->height, bl->width, bl->height); });
  paint(br, TILE_NONE, 4,
        [&] { d->set(rw - br->width, rh - br->height, br->width, br->height); });
  paint(b, tile & TILE_H, 5,
        [&] { d->set(bl->width, rh - b->height, rw - bl->width - br->width, b->height); });
  paint(l, tile & TILE_V, 6,
        [&] { d->set(0, tl->height, l->width, rh - tl->height - bl->height); });
  paint(r, tile & TILE_V, 7,
        [&] { d->set(rw - r->width, tr->height, r->width, rh - tr->height - br->height); });
  paint(m, tile, 8,
        [&] { d->set(l->width, t->height, rw - l->width - r->width, rh - t->height - b->height); });
}

void KtUI9SliceSprite::paintBitmapSection(const Bitmap& target, const std::string& assetId,
                                          const RectRef& source, const RectRef& destination,
                                          const Bitmap& sourceBitmap, int32_t tile, bool smooth,
                                          const Bitmap& raw) {
  _paintBitmapSection(target, assetId, source, destination, sourceBitmap, tile, smooth, raw,
                      nullptr, -1);
}

void KtUI9SliceSprite::_paintBitmapSection(const Bitmap& target, const std::string& assetId,
                                           const RectRef& source, const RectRef& destination,
                                           const Bitmap& sourceBitmap, int32_t tile, bool smooth,
                                           const Bitmap& raw, const Ref<SpriteGroup>& group,
                                           int32_t index) {
  checkTarget("paintBitmapSection", target, group);
  if (group && (index < 0 || static_cast<size_t>(index) >= SECTIONS))
    throw Error("KtUI9SliceSprite.paintBitmapSection: section index " + std::to_string(index) +
                " is not one of the nine");
  truncate(*source);
  truncate(*destination);
  const bool caching = useSectionCache && !assetId.empty();
  Bitmap section;
  std::string key;
  if (caching) {
    if (!sectionCache) sectionCache.emplace();
    key = sectionKey(assetId, *source);
    auto it = sectionCache->find(key);
    if (it != sectionCache->end()) section = it->second;
  }
  if (!section) {
    Bitmap from = sourceBitmap ? sourceBitmap : raw ? raw : U::getBmp(assetId);
    // A slice beyond the image's edge gives a section of no pixels along that axis.
    const int32_t w = std::max(0, Num::toInt(source->width));
    const int32_t h = std::max(0, Num::toInt(source->height));
    section = make<BitmapData>(w, h, true, 0x00FFFFFFu);
    if (from && w > 0 && h > 0) {
      _staticRect2.setTo(source->x, source->y, w, h);
      section->copyPixels(*from, _staticRect2, _staticPointZero, false);
    }
    if (caching) (*sectionCache)[key] = section;
  }
  if (destination->width > 0 && destination->height > 0) {
    _staticRect2.setTo(destination->x, destination->y, destination->width, destination->height);
    bitmapFillRect(group ? nullptr : target, _staticRect2, section, tile, smooth,
                   target ? nullptr : group, index);
  } else if (group) {
    // A member whose destination is empty shows nothing (rather than what it showed before).
    bitmapFillRect(nullptr, vellum::geom::Rectangle(), section, tile, smooth, group, index);
  }
}

void KtUI9SliceSprite::bitmapFillRect(const Bitmap& target, const vellum::geom::Rectangle& fill,
                                      const Bitmap& section, int32_t tile, bool smooth,
                                      const Ref<SpriteGroup>& group, int32_t index) {
  checkTarget("bitmapFillRect", target, group);
  if (!section) return;
  const int32_t sw = section->width(), sh = section->height();
  const int32_t fw = std::max(0, Num::toInt(fill.width)),
                fh = std::max(0, Num::toInt(fill.height));
  if (group) {
    if (index < 0 || static_cast<size_t>(index) >= SECTIONS)
      throw Error("KtUI9SliceSprite.bitmapFillRect: section index " + std::to_string(index) +
                  " is not one of the nine");
    const Ref<KtSprite>& sprite = (*group->group->members)[static_cast<size_t>(index)];
    if (!sprite) throw Error("KtUI9SliceSprite.bitmapFillRect: the sprite group has a gap");
    sprite->loadGraphic(kite::system::KtGraphicAsset(section));
    // An empty section or destination scales to nothing along its empty axis, so the member
    // neither shows stale pixels nor divides by zero.
    const bool empty = sw <= 0 || sh <= 0 || fw <= 0 || fh <= 0;
    if (empty) {
      sprite->scale->set(0, 0);
    } else {
      if (!(tile & TILE_H)) sprite->scale->set(double(fw) / sw, sprite->scale->y);
      if (!(tile & TILE_V)) sprite->scale->set(sprite->scale->x, double(fh) / sh);
    }
    sprite->set_antialiasing(smooth);
    sprite->updateHitbox();
    return;
  }
  // A section without pixels along an axis has nothing to stretch or repeat.
  if (sw <= 0 || sh <= 0 || fw <= 0 || fh <= 0) return;
  auto canvas = make<BitmapData>(fw, fh, true, 0x00000000u);
  _staticMatrix.identity();
  _staticRect.setTo(0, 0, sw, sh);
  if (!(tile & TILE_H)) {
    _staticMatrix.scale(double(fw) / sw, 1);
    _staticRect.width = fw;
  }
  if (!(tile & TILE_V)) {
    _staticMatrix.scale(1, double(fh) / sh);
    _staticRect.height = fh;
  }
  if (sw == fw && sh == fh) {
    canvas->copyPixels(*section, section->rect(), _staticPointZero, false);
  } else {
    canvas->draw(*section, &_staticMatrix, nullptr, vellum::display::BlendMode::Normal, nullptr,
                 smooth);
  }
  if (tile != 0) {
    if (tile & TILE_H) {
      _staticPoint.setTo(0, 0);
      while (_staticPoint.x < fw) {
        _staticPoint.x += _staticRect.width;
        canvas->copyPixels(*canvas, _staticRect, _staticPoint, false);
      }
    }
    if (tile & TILE_V) {
      _staticPoint.setTo(0, 0);
      _staticRect.width = fw;
      while (_staticPoint.y < fh) {
        _staticPoint.y += _staticRect.height;
        canvas->copyPixels(*canvas, _staticRect, _staticPoint, false);
      }
    }
  }
  _staticPoint.setTo(fill.x, fill.y);
  target->copyPixels(*canvas, canvas->rect(), _staticPoint, false);
  kite::util::KtDestroyUtil::dispose(canvas);
}

std::optional<std::vector<int32_t>> KtUI9SliceSprite::getRectIntsFromString(
    const std::string& text) {
  std::vector<int32_t> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view part =
        std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos
                                                                        : comma - start);
    parts.push_back(U::toInt(part));
    if (parts.size() > 4) return std::nullopt;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (parts.size() != 4) return std::nullopt;
  return parts;
}

std::optional<vellum::geom::Rectangle> KtUI9SliceSprite::getRectFromString(
    const std::string& text) {
  auto ints = getRectIntsFromString(text);
  if (!ints) return std::nullopt;
  return vellum::geom::Rectangle((*ints)[0], (*ints)[1], (*ints)[2], (*ints)[3]);
}

// ---- tile sheets

KtUI9SliceSprite::Bitmap KtUI9SliceSprite::getRemainderPixels(const Bitmap& section,
                                                             bool horizontal, double remainder) {
  if (!section || remainder == 0) return nullptr;
  const int32_t w = section->width(), h = section->height();
  auto partial = make<BitmapData>(w, h, true, 0x00000000u);
  // A remainder such as 3.4 − 3 is a hair under 0.4; truncating 5 × it would lose a pixel.
  auto length = [remainder](int32_t side) { return Num::toInt(side * remainder + 1e-7); };
  const vellum::geom::Rectangle part = horizontal
                                           ? vellum::geom::Rectangle(0, 0, length(w), h)
                                           : vellum::geom::Rectangle(0, 0, w, length(h));
  partial->copyPixels(*section, part, _staticPointZero, false);
  return partial;
}

KtUI9SliceSprite::Bitmap KtUI9SliceSprite::getTilePixels(const Bitmap& section, bool horizontal,
                                                        double remainder) {
  return U::combineTiles({section, getRemainderPixels(section, horizontal, remainder)});
}

KtUI9SliceSprite::Bitmap KtUI9SliceSprite::getTilePixels2(const Bitmap& section,
                                                         double remainderX, double remainderY) {
  if (remainderX == 0 && remainderY == 0) return section;
  return U::combineTiles({section, getRemainderPixels(section, true, remainderX),
                          getRemainderPixels(section, false, remainderY)});
}

// ---- the panel

void KtUI9SliceSprite::init(double x, double y, const kite::system::KtGraphicAsset& source,
                            const vellum::geom::Rectangle& rect, const Slice& slices,
                            int32_t tile, bool smooth, const std::string& id, double ratio,
                            const Ref<KtPoint>& resizePoint, int32_t ratioAxis, bool sizeOnly,
                            bool subSprites) {
  paintScale9_id.clear();
  _slice9.reset();
  _tile = TILE_NONE;
  _smooth = false;
  _asset_id.clear();
  _useSubSprites = false;
  _subSprites = nullptr;
  _subSpriteTiles.clear();
  _raw_pixels = nullptr;
  _size = KtPoint::get();
  KtUISprite::init(x, y);
  _useSubSprites = subSprites;
  if (_useSubSprites) {
    _subSprites = make<SpriteGroup>(0.0, 0.0, 0);
    while (_subSprites->group->members->size() < SECTIONS) {
      auto member = make<KtSprite>(0.0, 0.0);
      // Members sit at whole pixels already; rounding a stretched member's centre to a whole
      // pixel (blit mode) would move it by half a pixel over its neighbour.
      member->set_pixelPerfectRender(false);
      _subSprites->add(member);
    }
    if (tile != TILE_NONE) {
      while (_subSpriteTiles.size() < TILE_MAPS) {
        auto map = make<KtTilemap>();
        // Whole tiles at whole pixels need no seam cover; stretching each tile would run the
        // last one over the corner.
        map->useScaleHack = false;
        _subSpriteTiles.push_back(map);
      }
    }
  }
  _slice9 = slices;
  _tile = tile;
  _smooth = smooth;
  _asset_id.clear();
  const kite::system::KtGraphicAsset& from =
      source.isNone() ? kite::system::KtGraphicAsset(KtUIAssets::IMG_CHROME) : source;
  if (const std::string* assetId = from.assetId()) {
    _asset_id = *assetId;
  } else if (auto bitmap = from.bitmap()) {
    _asset_id = id;
    _raw_pixels = bitmap;
  } else if (auto graphic = from.graphic()) {
    _asset_id = graphic->key.value_or(std::string());
    _raw_pixels = graphic->bitmap;
  }
  set_resize_ratio(ratio);
  resize_ratio_axis = ratioAxis;
  if (resizePoint) set_resize_point(resizePoint);
  if (!sizeOnly) {
    resize(rect.width, rect.height);
  } else {
    U::applyResize(resize_ratio, resize_ratio_axis, rect.width, rect.height, _size);
    set_width(_size->x);
    set_height(_size->y);
  }
}

const std::string& KtUI9SliceSprite::graphicKey(int32_t width, int32_t height) {
  _key.assign(_asset_id);
  _key += '_';
  if (_slice9) {
    for (size_t i = 0; i < _slice9->size(); ++i) {
      if (i > 0) _key += ',';
      appendInt(_key, (*_slice9)[i]);
    }
  }
  _key += '_';
  appendInt(_key, width);
  _key += 'x';
  appendInt(_key, height);
  _key += '_';
  appendInt(_key, _tile);
  _key += _smooth ? "_true" : "_false";
  return _key;
}

void KtUI9SliceSprite::resize(double width, double height) {
  if (Num::toInt(width) <= 0) width = 1;
  if (Num::toInt(height) <= 0) height = 1;
  const double oldWidth = get_width(), oldHeight = get_height();
  U::applyResize(resize_ratio, resize_ratio_axis, width, height, _size);
  const int32_t w = Num::toInt(_size->x), h = Num::toInt(_size->y);
  if (!_slice9 || _slice9->empty()) _slice9 = std::vector<int32_t>{4, 4, 7, 7};
  if (_useSubSprites)
    resizeWithSubSprites(w, h);
  else
    resizeStandard(w, h);
  if (resize_point) {
    const double dx = (get_width() - oldWidth) * resize_point->x;
    const double dy = (get_height() - oldHeight) * resize_point->y;
    set_x(x - dx);
    set_y(y - dy);
  }
}

void KtUI9SliceSprite::resizeStandard(int32_t width, int32_t height) {
  const std::string& key = graphicKey(width, height);
  if (Ref<kite::graphics::KtGraphic> cached = kite::KtG::bitmap->get(key)) {
    // Showing it already: loading it again would change nothing.
    if (cached != graphic) loadGraphic(kite::system::KtGraphicAsset(cached), false, width, height);
    return;
  }
  auto canvas = make<BitmapData>(width, height, true, 0xFFFFFFFFu);
  const RectRef& rect = _staticKtRect();
  rect->set(0, 0, width, height);
  std::string id = makePaintScale9Id(_asset_id, _slice9, rect);
  paintScale9(canvas, _asset_id, _slice9, rect, _tile, _smooth, _raw_pixels, nullptr);
  if (id != paintScale9_id) {
    std::string old = std::move(paintScale9_id);
    paintScale9_id = id;
    // The new id is held before the old one is given back, so shared sections survive.
    if (cacheCounter) {
      auto it = cacheCounter->find(id);
      if (it != cacheCounter->end()) ++it->second.useCount;
    }
    noLongerUsingCachedID(old);
  }
  loadGraphic(kite::system::KtGraphicAsset(canvas), false, canvas->width(), canvas->height(),
              false, std::string(graphicKey(width, height)));
}

void KtUI9SliceSprite::rebuildTiles(int32_t width, int32_t height) {
  auto& m = *_subSprites->group->members;
  auto member = [&](size_t i) -> KtSprite& { return *m[i]; };
  const double W = width, H = height;
  // The sheet repeats the section the member shows, unscaled.
  auto sectionOf = [&](size_t i) -> Bitmap {
    KtSprite& s = member(i);
    if (s.scale->x == 0 || s.scale->y == 0) return nullptr;
    auto bitmap = s.get_pixels();
    return bitmap && bitmap->width() > 0 && bitmap->height() > 0 ? bitmap : nullptr;
  };
  // An edge or middle of no extent (or of no section) is an empty map.
  auto clear = [&](KtTilemap& map) {
    map.loadMapFromArray({}, 0, 0, kite::tile::KtTileGraphic(Bitmap(make<BitmapData>(1, 1, true, 0u))),
                         1, 1, KtTilemapAutoTiling::OFF, 0, 0);
  };
  struct Edge {
    size_t map, section;
    bool horizontal;
    double span;
  };
  const Edge edges[] = {
      {0, 2, true, W - member(0).get_width() - member(1).get_width()},
      {1, 5, true, W - member(3).get_width() - member(4).get_width()},
      {2, 6, false, H - member(0).get_height() - member(3).get_height()},
      {3, 7, false, H - member(1).get_height() - member(4).get_height()},
  };
  for (const Edge& e : edges) {
    KtTilemap& map = *_subSpriteTiles[e.map];
    Bitmap section = sectionOf(e.section);
    if (!section || e.span <= 0) {
      clear(map);
      continue;
    }
    const int32_t tw = section->width(), th = section->height();
    const double n = e.span / (e.horizontal ? tw : th);
    const int64_t whole = static_cast<int64_t>(n);
    const double r = n - static_cast<double>(whole);
    std::vector<int32_t> data(static_cast<size_t>(std::max<int64_t>(0, whole)), 0);
    if (r > 0) data.push_back(1);
    const auto count = static_cast<int32_t>(data.size());
    if (count == 0) {
      clear(map);
      continue;
    }
    map.loadMapFromArray(data, e.horizontal ? count : 1, e.horizontal ? 1 : count,
                         kite::tile::KtTileGraphic(getTilePixels(section, e.horizontal, r)), tw, th,
                         KtTilemapAutoTiling::OFF, 0, 0);
  }
  {
    KtTilemap& map = *_subSpriteTiles[4];
    Bitmap section = sectionOf(8);
    const double spanX = W - member(0).get_width() - member(1).get_width();
    const double spanY = H - member(0).get_height() - member(3).get_height();
    if (!section || spanX <= 0 || spanY <= 0) {
      clear(map);
    } else {
      const int32_t tw = section->width(), th = section->height();
      const double c = spanX / tw, q = spanY / th;
      const auto cw = static_cast<int64_t>(c), qw = static_cast<int64_t>(q);
      const double rx = c - static_cast<double>(cw), ry = q - static_cast<double>(qw);
      std::vector<std::vector<int32_t>> rows;
      for (int64_t row = 0; row < qw; ++row) {
        rows.emplace_back(static_cast<size_t>(cw), 0);
        if (rx > 0) rows.back().push_back(1);
      }
      if (ry > 0) {
        rows.emplace_back(static_cast<size_t>(cw), rx > 0 ? 2 : 1);
        if (rx > 0) rows.back().push_back(1);
      }
      Bitmap sheet = getTilePixels2(section, rx, ry);
      if (rx > 0 && ry > 0) {
        // The corner cell is partial both ways: a width-partial tile there would run its full
        // height over the bottom edge. It gets a fourth tile of its own.
        rows.back().back() = 3;
        sheet = U::combineTiles({sheet, getRemainderPixels(getRemainderPixels(section, true, rx),
                                                           false, ry)});
      }
      if (rows.empty() || rows[0].empty())
        clear(map);
      else
        map.loadMapFrom2DArray(rows, kite::tile::KtTileGraphic(sheet), tw, th,
                               KtTilemapAutoTiling::OFF, 0, 0);
    }
  }
  auto& t = _subSpriteTiles;
  // The maps' camera buffers were sized for the old extent; they are made afresh at the next
  // draw.
  for (const auto& map : t) map->updateBuffers();
  t[0]->set_x(member(2).x);
  t[0]->set_y(member(2).y);
  t[1]->set_x(member(5).x);
  t[1]->set_y(H - t[1]->get_height());
  t[2]->set_x(member(6).x);
  t[2]->set_y(member(6).y);
  t[3]->set_x(W - t[3]->get_width());
  t[3]->set_y(member(7).y);
  t[4]->set_x(member(8).x);
  t[4]->set_y(member(8).y);
}

void KtUI9SliceSprite::resizeWithSubSprites(int32_t width, int32_t height) {
  const RectRef& rect = _staticKtRect();
  rect->set(0, 0, width, height);
  _subSprites->set_x(0);
  _subSprites->set_y(0);
  paintScale9(nullptr, _asset_id, _slice9, rect, _tile, _smooth, _raw_pixels, _subSprites);
  auto& m = *_subSprites->group->members;
  const double W = width, H = height;
  auto place = [&](size_t i, double px, double py) {
    m[i]->set_x(px);
    m[i]->set_y(py);
  };
  auto w = [&](size_t i) { return m[i]->get_width(); };
  auto h = [&](size_t i) { return m[i]->get_height(); };
  place(0, 0, 0);
  place(1, W - w(1), 0);
  place(2, w(0), 0);
  place(3, 0, H - h(3));
  place(4, W - w(4), H - h(4));
  place(5, w(3), H - h(5));
  place(6, 0, h(0));
  place(7, W - w(7), h(1));
  place(8, w(6), h(2));
  if (!_subSpriteTiles.empty()) rebuildTiles(width, height);
  // The group is at (0, 0): members and maps move by the panel's position together.
  moveSubParts(x, y);
}

void KtUI9SliceSprite::noLongerUsingCachedID(const std::string& id) {
  if (!cacheCounter) return;
  auto it = cacheCounter->find(id);
  if (it == cacheCounter->end()) return;
  if (--it->second.useCount <= 0) purgeSections(id);
}

void KtUI9SliceSprite::purgeSections(const std::string& id) {
  if (!cacheCounter) return;
  auto it = cacheCounter->find(id);
  if (it == cacheCounter->end()) return;
  if (sectionCache)
    for (const auto& key : it->second.subKeys) sectionCache->erase(key);
  it->second.subKeys.clear();
  cacheCounter->erase(it);
}

void KtUI9SliceSprite::destroy() {
  // The count goes back once, however often the panel is destroyed.
  std::string id = std::move(paintScale9_id);
  paintScale9_id.clear();
  noLongerUsingCachedID(id);
  _subSprites = nullptr;
  _subSpriteTiles.clear();
  KtUISprite::destroy();
}

void KtUI9SliceSprite::draw() {
  if (!_useSubSprites) {
    // A panel made with only its size shows nothing until it is first painted.
    if (!graphic) return;
    KtUISprite::draw();
    return;
  }
  if (!_subSprites) return;
  const auto& m = *_subSprites->group->members;
  // Where the tile maps repeat a section, its member would show the first tile twice.
  const bool tiled = !_subSpriteTiles.empty();
  for (size_t i = 0; i < m.size(); ++i) {
    if (tiled && i >= 2 && i != 3 && i != 4) continue;
    if (m[i] && m[i]->visible) m[i]->draw();
  }
  for (const auto& map : _subSpriteTiles)
    if (map->visible) map->draw();
}

bool KtUI9SliceSprite::set_visible(bool value) {
  if (_useSubSprites && _subSprites) {
    _subSprites->set_visible(value);
    for (const auto& map : _subSpriteTiles) map->set_visible(value);
  }
  return KtUISprite::set_visible(value);
}

void KtUI9SliceSprite::moveSubParts(double dx, double dy) {
  if (!_useSubSprites || !_subSprites) return;
  if (dx != 0) _subSprites->set_x(_subSprites->x + dx);
  if (dy != 0) _subSprites->set_y(_subSprites->y + dy);
  for (const auto& map : _subSpriteTiles) {
    map->set_x(map->x + dx);
    map->set_y(map->y + dy);
  }
}

double KtUI9SliceSprite::set_x(double value) {
  if (_subSprites) moveSubParts(value - _subSprites->x, 0);
  return KtUISprite::set_x(value);
}

double KtUI9SliceSprite::set_y(double value) {
  if (_subSprites) moveSubParts(0, value - _subSprites->y);
  return KtUISprite::set_y(value);
}

double KtUI9SliceSprite::get_width() {
  return _useSubSprites && _subSprites ? _subSprites->get_width() : KtUISprite::get_width();
}

double KtUI9SliceSprite::get_height() {
  return _useSubSprites && _subSprites ? _subSprites->get_height() : KtUISprite::get_height();
}

double KtUI9SliceSprite::set_alpha(double value) {
  if (_useSubSprites && _subSprites) {
    _subSprites->set_alpha(value);
    // The group scales its members by new ÷ old, which loses them once it has been at 0.
    const double a = std::clamp(value, 0.0, 1.0);
    for (const auto& member : *_subSprites->group->members)
      if (member) member->set_alpha(a);
    for (const auto& map : _subSpriteTiles) map->set_alpha(value);
  }
  return KtUISprite::set_alpha(value);
}

Ref<KtCameraList> KtUI9SliceSprite::set_cameras(const Ref<KtCameraList>& list) {
  if (_subSprites) _subSprites->set_cameras(list);
  for (const auto& map : _subSpriteTiles) map->set_cameras(list);
  return KtUISprite::set_cameras(list);
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUI9SliceSprite, "kite.addons.ui.KtUI9SliceSprite",
                    kite::addons::ui::KtUISprite) {
  c.field("paintScale9_id", &KtUI9SliceSprite::paintScale9_id)
      .field("_tile", &KtUI9SliceSprite::_tile)
      .field("_smooth", &KtUI9SliceSprite::_smooth)
      .field("_asset_id", &KtUI9SliceSprite::_asset_id)
      .field("_useSubSprites", &KtUI9SliceSprite::_useSubSprites)
      .constructor();
}
