#include "kite/graphics/KtGraphic.h"

#include "kite/KtG.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/Assets.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::graphics {

using vellum::core::ClassInfo;
using vellum::core::Ref;
using vellum::display::BitmapData;

bool KtGraphic::defaultPersist = false;

Ref<BitmapData> KtGraphic::copyOf(const Ref<BitmapData>& source) {
  if (!source) return nullptr;
  auto copy =
      vellum::core::make<BitmapData>(source->width(), source->height(), source->transparent(), 0u);
  std::copy_n(source->data(), static_cast<size_t>(source->width()) * source->height(),
              copy->data());
  return copy;
}

Ref<KtGraphic> KtGraphic::fromClass(const ClassInfo& source, bool unique, const std::string* key,
                                    bool cache) {
  auto& cacheFrontEnd = *KtG::bitmap;
  auto load = [&]() -> Ref<BitmapData> {
    return vellum::core::cast<BitmapData>(source.create({0, 0}));
  };
  if (!cache) return createGraphic(load(), key ? *key : std::string(), unique, false);
  std::string k = cacheFrontEnd.generateKey(source.name(), key, unique);
  if (auto cached = cacheFrontEnd.get(k)) return cached;
  auto graphic = createGraphic(load(), k, unique, true);
  if (graphic) graphic->assetsClass = &source;
  return graphic;
}

Ref<KtGraphic> KtGraphic::fromBitmapData(const Ref<BitmapData>& source, bool unique,
                                         const std::string* key, bool cache) {
  if (!source) return nullptr;
  if (!cache) return createGraphic(source, key ? *key : std::string(), unique, false);
  auto& cacheFrontEnd = *KtG::bitmap;
  std::string found = cacheFrontEnd.findKeyForBitmap(source);
  std::string k = cacheFrontEnd.generateKey(found, key, unique);
  if (auto cached = cacheFrontEnd.get(k)) return cached;
  auto graphic = createGraphic(source, k, unique, true);
  if (auto previous = cacheFrontEnd.get(found)) {
    graphic->assetsKey = previous->assetsKey;
    graphic->assetsClass = previous->assetsClass;
  }
  return graphic;
}

Ref<KtGraphic> KtGraphic::fromRectangle(int32_t w, int32_t h, uint32_t color, bool unique,
                                        const std::string* key) {
  auto& cacheFrontEnd = *KtG::bitmap;
  std::string systemKey = std::to_string(w) + "x" + std::to_string(h) + ":" +
                          std::to_string(static_cast<int32_t>(color));
  std::string k = cacheFrontEnd.generateKey(systemKey, key, unique);
  if (auto cached = cacheFrontEnd.get(k)) return cached;
  return createGraphic(vellum::core::make<BitmapData>(w, h, true, color), k, unique, true);
}

Ref<KtGraphic> KtGraphic::createGraphic(const Ref<BitmapData>& bitmap, const std::string& key,
                                        bool unique, bool cache) {
  if (!bitmap) return nullptr;
  auto graphic = vellum::core::make<KtGraphic>(key, unique ? copyOf(bitmap) : bitmap);
  graphic->unique = unique;
  if (cache) KtG::bitmap->addGraphic(graphic);
  return graphic;
}

void KtGraphic::init(const std::string& key_, const Ref<BitmapData>& bitmap_,
                     std::optional<bool> persist_) {
  key = key_;
  persist = persist_.value_or(defaultPersist);
  set_bitmap(bitmap_);
}

void KtGraphic::onContext() {}

void KtGraphic::onAssetsReload() {
  if (!get_canBeDumped()) return;
  if (auto fresh = getBitmapFromSystem()) set_bitmap(fresh);
}

void KtGraphic::destroy() {
  if (bitmap) bitmap->dispose();
  bitmap = nullptr;
}

Ref<BitmapData> KtGraphic::set_bitmap(const Ref<BitmapData>& value) {
  if (!value) return bitmap;
  bitmap = value;
  width = value->width();
  height = value->height();
  return value;
}

Ref<BitmapData> KtGraphic::getBitmapFromSystem() {
  Ref<BitmapData> result;
  if (assetsClass)
    result = vellum::core::cast<BitmapData>(assetsClass->create({0, 0}));
  else if (!assetsKey.empty() && vellum::Assets::exists(assetsKey))
    result = vellum::Assets::getBitmapData(assetsKey, false);
  if (result && unique) result = copyOf(result);
  return result;
}

}  // namespace kite::graphics

VELLUM_DEFINE_CLASS(kite::graphics::KtGraphic, "kite.graphics.KtGraphic", vellum::core::Object) {
  using kite::graphics::KtGraphic;
  c.field("key", &KtGraphic::key)
      .field("width", &KtGraphic::width)
      .field("height", &KtGraphic::height)
      .field("persist", &KtGraphic::persist)
      .field("useCount", &KtGraphic::useCount)
      .field("unique", &KtGraphic::unique);
}
