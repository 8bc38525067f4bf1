/*
 * Wraps bitmaps as shared graphics and finds them again through the bitmap cache. The caching
 * factories derive a key, return the graphic already stored under it, and otherwise obtain pixels
 * and hand them to createGraphic, which registers the result. The asset id or class they record is
 * what getBitmapFromSystem later reloads from, on behalf of undump and onAssetsReload. New pixels
 * go in through set_bitmap, which keeps the size in step, and the use count setters take an idle
 * graphic out of the cache.
 */
#include "kite/graphics/KtGraphic.h"

#include "kite/KtG.h"
#include "kite/graphics/frames/KtAtlasFrames.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/Assets.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Tilesheet.h"

namespace kite::graphics {

using frames::KtFrame;
using frames::KtFrameCollectionType;
using frames::KtFrameKind;
using frames::KtFramesCollection;
using frames::KtImageFrame;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::util::KtDestroyUtil;
using vellum::core::make;
using vellum::core::NullReferenceError;
using vellum::core::Ref;
using vellum::display::BitmapData;

bool KtGraphic::defaultPersist = false;

namespace {

kite::system::frontEnds::BitmapFrontEnd& cache() {
  return *KtG::bitmap;
}

// None for a missing asset; an id that could lead outside the assets raises.
Ref<BitmapData> loadAsset(const std::string& id) {
  return vellum::Assets::getBitmapData(id, false);
}

Ref<BitmapData> makeFromClass(const vellum::core::ClassInfo& cls) {
  return vellum::core::cast<BitmapData>(cls.create({0, 0}));
}

}  // namespace

Ref<KtGraphic> KtGraphic::fromAssetKey(const std::string& source, bool unique, const Key& key,
                                       bool cache_) {
  // Outside the cache no asset id is recorded either, so get_canBeDumped stays false and a reload
  // passes the graphic by.
  if (!cache_) {
    auto bitmap = loadAsset(source);
    return bitmap ? createGraphic(bitmap, key, unique, false) : nullptr;
  }
  std::string k = cache().generateKey(source, key, unique);
  // The cache is asked before the asset is loaded, so a hit reads no pixels.
  if (auto cached = cache().get(k)) return cached;
  auto bitmap = loadAsset(source);
  if (!bitmap) return nullptr;
  auto graphic = createGraphic(bitmap, k, unique);
  graphic->assetsKey = source;
  return graphic;
}

Ref<KtGraphic> KtGraphic::fromClass(const vellum::core::ClassInfo& source, bool unique,
                                    const Key& key, bool cache_) {
  if (!cache_) return createGraphic(makeFromClass(source), key, unique, false);
  std::string k = cache().generateKey(cache().getKeyForClass(source), key, unique);
  if (auto cached = cache().get(k)) return cached;
  auto graphic = createGraphic(makeFromClass(source), k, unique);
  // createGraphic gives none when the class did not produce a bitmap. Only the address is stored,
  // so the class info has to outlive the graphic.
  if (graphic) graphic->assetsClass = &source;
  return graphic;
}

Ref<KtGraphic> KtGraphic::fromBitmapData(const Ref<BitmapData>& source, bool unique, const Key& key,
                                         bool cache_) {
  if (!source) return nullptr;
  if (!cache_) return createGraphic(source, key, unique, false);
  // The same pixels may already be cached under some key. That key then goes into generateKey, and
  // the source of the graphic found there is carried over, so that the new graphic can be reloaded
  // as well.
  Key found = cache().findKeyForBitmap(source);
  std::optional<std::string> foundAssetsKey;
  const vellum::core::ClassInfo* foundAssetsClass = nullptr;
  if (found) {
    if (auto previous = cache().get(*found)) {
      foundAssetsKey = previous->assetsKey;
      foundAssetsClass = previous->assetsClass;
    }
  }
  std::string k = cache().generateKey(found, key, unique);
  if (auto cached = cache().get(k)) return cached;
  auto graphic = createGraphic(source, k, unique);
  graphic->assetsKey = foundAssetsKey;
  graphic->assetsClass = foundAssetsClass;
  return graphic;
}

Ref<KtGraphic> KtGraphic::fromFrame(const Ref<KtFrame>& source, bool unique, const Key& key) {
  auto parent = source->get_parent();
  std::string parentKey = parent && parent->key ? *parent->key : "null";
  // A nameless frame is told apart by the text of its rectangle. A frame "run1" of a parent keyed
  // "hero" gives "hero:run1".
  std::string frameName = source->name ? *source->name : source->frame->toString();
  std::string k = cache().generateKey(parentKey + ":" + frameName, key, unique);
  if (auto cached = cache().get(k)) return cached;
  auto graphic = createGraphic(source->paint(), k, unique);
  // Hands the name on to the frame that covers the whole new bitmap, so it is not lost with the
  // copy.
  if (auto imageFrame = KtImageFrame::fromGraphic(graphic))
    if (auto first = imageFrame->get_frame()) first->name = source->name;
  return graphic;
}

Ref<KtGraphic> KtGraphic::fromFrames(const Ref<KtFramesCollection>& source, bool unique,
                                     const Key& key) {
  return fromGraphic(source->get_parent(), unique, key);
}

Ref<KtGraphic> KtGraphic::fromGraphic(const Ref<KtGraphic>& source, bool unique, const Key& key) {
  // Without the unique flag the caller's key plays no part: the source comes back under the key it
  // has.
  if (!unique) return source;
  std::string k = cache().generateKey(source->key, key, true);
  auto graphic = createGraphic(source->bitmap, k, true);
  if (!graphic) return nullptr;
  graphic->unique = true;
  graphic->assetsClass = source->assetsClass;
  graphic->assetsKey = source->assetsKey;
  return cache().addGraphic(graphic);
}

Ref<KtGraphic> KtGraphic::fromRectangle(int32_t width_, int32_t height_, uint32_t color,
                                        bool unique, const Key& key) {
  // A 16 by 8 bitmap in colour 0xFFFFFFFF gets "16x8:-1".
  std::string systemKey = std::to_string(width_) + "x" + std::to_string(height_) + ":" +
                          std::to_string(static_cast<int32_t>(color));
  std::string k = cache().generateKey(systemKey, key, unique);
  if (auto cached = cache().get(k)) return cached;
  // The bitmap is new and has no other holder, so no copy is requested even for a unique graphic;
  // here the flag acts on the key alone.
  return createGraphic(make<BitmapData>(width_, height_, true, color), k);
}

Ref<KtGraphic> KtGraphic::createGraphic(const Ref<BitmapData>& bitmap_, const Key& key,
                                        bool unique_, bool cache_) {
  if (!bitmap_) return nullptr;
  Ref<BitmapData> pixels = getBitmap(bitmap_, unique_);
  if (!cache_) return make<KtGraphic>(std::nullopt, pixels);
  auto graphic = make<KtGraphic>(key, pixels);
  graphic->unique = unique_;
  cache().addGraphic(graphic);
  return graphic;
}

Ref<BitmapData> KtGraphic::getBitmap(const Ref<BitmapData>& bitmap_, bool unique_) {
  if (unique_ && bitmap_) return bitmap_->clone();
  return bitmap_;
}

void KtGraphic::init(Key key_, const Ref<BitmapData>& bitmap_, std::optional<bool> persist_) {
  key = std::move(key_);
  // The default is read once, at creation: changing defaultPersist later does not touch graphics
  // that exist.
  persist = persist_.value_or(defaultPersist);
  frameCollections = make<CollectionTable>();
  set_bitmap(bitmap_);
}

void KtGraphic::dump() {}

void KtGraphic::undump() {
  if (auto fresh = getBitmapFromSystem()) set_bitmap(fresh);
  // Cleared even when no source supplied pixels, since the bitmap held before then stays in use.
  isDumped = false;
}

void KtGraphic::onContext() {
  if (isDumped) {
    undump();
    dump();
  }
}

void KtGraphic::onAssetsReload() {
  if (!get_canBeDumped()) return;
  // Has to be read before undump, which resets the flag.
  bool wasDumped = isDumped;
  undump();
  if (wasDumped) dump();
}

void KtGraphic::destroy() {
  set_bitmap(KtDestroyUtil::dispose(bitmap));
  _tilesheet = nullptr;
  key.reset();
  assetsKey.reset();
  assetsClass = nullptr;
  _imageFrame = nullptr;
  frameCollections = nullptr;
}

void KtGraphic::addFrameCollection(const Ref<KtFramesCollection>& collection) {
  if (collection && collection->type) getFramesCollections(*collection->type).push_back(collection);
}

KtGraphic::CollectionList& KtGraphic::getFramesCollections(const KtFrameCollectionType& type) {
  // The returned list stays in place while other types are added, because std::map does not move
  // its entries, but it ends with the table.
  return (*frameCollections)[type];
}

Ref<KtFrame> KtGraphic::getEmptyFrame(const Ref<KtPoint>& size) {
  auto frame = make<KtFrame>(self<KtGraphic>());
  frame->type = KtFrameKind::EMPTY;
  frame->set_frame(KtRect::get(0, 0, 0, 0));
  frame->sourceSize->set(size->x, size->y);
  // Comes after the reads of x and y, because a point given back to its pool may be reused with
  // other values.
  size->putWeak();
  return frame;
}

Ref<vellum::display::Tilesheet> KtGraphic::get_tilesheet() {
  // Made on first use from the current bitmap; a dumped graphic is loaded for the making and
  // dumped again afterwards.
  if (!_tilesheet) {
    bool wasDumped = isDumped;
    if (wasDumped) undump();
    _tilesheet = make<vellum::display::Tilesheet>(bitmap);
    if (wasDumped) dump();
  }
  return _tilesheet;
}

Ref<BitmapData> KtGraphic::getBitmapFromSystem() {
  Ref<BitmapData> result;
  // The class wins when both sources are recorded.
  if (assetsClass)
    result = makeFromClass(*assetsClass);
  else if (assetsKey)
    result = loadAsset(*assetsKey);
  // A unique graphic keeps pixels of its own after a reload too, hence the clone.
  return result && unique ? result->clone() : result;
}

int32_t KtGraphic::set_useCount(int32_t value) {
  if (value <= 0 && _destroyOnNoUse && !persist) {
    // The cache may hold the last other reference. This one keeps the object alive until the count
    // is written below.
    Ref<KtGraphic> keep = self<KtGraphic>();
    cache().remove(keep);
  }
  return _useCount = value;
}

bool KtGraphic::set_destroyOnNoUse(bool value) {
  // Switching the flag on takes effect at once for a graphic that is already idle. The key test
  // leaves out uncached and destroyed graphics, which have none.
  if (value && _useCount <= 0 && key && !persist) {
    Ref<KtGraphic> keep = self<KtGraphic>();
    cache().remove(keep);
  }
  return _destroyOnNoUse = value;
}

Ref<KtImageFrame> KtGraphic::get_imageFrame() {
  if (!_imageFrame) _imageFrame = KtImageFrame::fromGraphic(self<KtGraphic>());
  return _imageFrame;
}

Ref<frames::KtAtlasFrames> KtGraphic::get_atlasFrames() {
  return frames::KtAtlasFrames::findFrame(self<KtGraphic>());
}

Ref<BitmapData> KtGraphic::set_bitmap(const Ref<BitmapData>& value) {
  if (!value) return nullptr;
  bitmap = value;
  width = value->width();
  height = value->height();
  // A sheet is replaced here but not created: while there is none, the first get_tilesheet will
  // take the bitmap stored above.
  if (KtG::renderTile && _tilesheet) _tilesheet = make<vellum::display::Tilesheet>(value);
  return value;
}

}  // namespace kite::graphics

VELLUM_DEFINE_CLASS(kite::graphics::KtGraphic, "kite.graphics.KtGraphic", vellum::core::Object) {
  using kite::graphics::KtGraphic;
  // Writes to bitmap, useCount and destroyOnNoUse run through the setters, so the size and the
  // cache follow them. width and height are plain fields, and writing them does not resize the
  // bitmap.
  c.field("width", &KtGraphic::width)
      .field("height", &KtGraphic::height)
      .field("persist", &KtGraphic::persist)
      .field("unique", &KtGraphic::unique)
      .field("isDumped", &KtGraphic::isDumped)
      .property("bitmap", &KtGraphic::bitmap, &KtGraphic::set_bitmap)
      .accessor("useCount", &KtGraphic::get_useCount, &KtGraphic::set_useCount)
      .accessor("destroyOnNoUse", &KtGraphic::get_destroyOnNoUse, &KtGraphic::set_destroyOnNoUse)
      .accessor("canBeDumped", &KtGraphic::get_canBeDumped)
      .method("destroy", &KtGraphic::destroy);
}
