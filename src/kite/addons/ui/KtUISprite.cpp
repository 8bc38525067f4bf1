/*
 * Resizes a sprite either by swapping in a scaled copy of its source image or by stretching the
 * pixels it already shows. loadGraphic records the key of the unscaled image, and resize scales
 * from that key, so repeated resizes do not build on an earlier copy. The copies go in through
 * loadFromScaledGraphic, which calls the base loader directly and so leaves the key alone.
 */
#include "kite/addons/ui/KtUISprite.h"

#include <cmath>

#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui {

void KtUISprite::init(double x, double y, const kite::system::KtGraphicAsset& asset) {
  broadcastToKtUI = true;
  name = std::nullopt;
  ptr_owner.reset();
  resize_ratio = 0;
  resize_ratio_axis = RESIZE_RATIO_Y;
  resize_point = nullptr;
  recycled = false;
  scale_on_resize = false;
  _originalKey.clear();
  KtSprite::init(x, y, asset);
}

KtSprite& KtUISprite::loadGraphic(const kite::system::KtGraphicAsset& source, bool animated,
                                  int32_t frameWidth, int32_t frameHeight, bool unique,
                                  const Key& key) {
  KtSprite::loadGraphic(source, animated, frameWidth, frameHeight, unique, key);
  // Cleared first, so that a load which leaves no graphic, or one with neither key, does not keep
  // the previous image's key.
  _originalKey.clear();
  if (graphic) {
    if (graphic->assetsKey)
      _originalKey = *graphic->assetsKey;
    else if (graphic->key)
      _originalKey = *graphic->key;
  }
  return *this;
}

void KtUISprite::loadFromScaledGraphic(const kite::system::KtGraphicAsset& source, bool animated,
                                       int32_t frameWidth, int32_t frameHeight, bool unique,
                                       const Key& key) {
  KtSprite::loadGraphic(source, animated, frameWidth, frameHeight, unique, key);
}

std::string KtUISprite::rawId(const std::string& path) {
  // The test knows the prefix in all lower or all upper case: "a/b.png" becomes "raw:a/b.png", and
  // "Raw:a" becomes "raw:Raw:a".
  return path.rfind("raw:", 0) == 0 || path.rfind("RAW:", 0) == 0 ? path : "raw:" + path;
}

void KtUISprite::loadGraphicAtScale(const std::string& source, double width, double height) {
  loadGraphic(source);
  resize(width, height);
}

void KtUISprite::resize(double w, double h) {
  // Read before anything changes, because the shift at the end needs the difference in size.
  const double oldW = get_width(), oldH = get_height();
  // The ratio is width ÷ height on either axis.
  if (resize_ratio > 0 && std::abs(w / h - resize_ratio) > 0.0001) {
    // With a ratio of 2, a request for 100 by 80 (1.25) becomes 100 by 50 on the Y axis and 160 by
    // 80 on any other axis value.
    if (resize_ratio_axis == RESIZE_RATIO_Y)
      h = w / resize_ratio;
    else
      w = h * resize_ratio;
  }
  if (!scale_on_resize) {
    if (!_originalKey.empty()) {
      std::optional<std::string> scaled = U::loadScaledImage(rawId(_originalKey), w, h);
      if (scaled && !scaled->empty()) loadFromScaledGraphic(*scaled);
    }
  } else if (auto bitmap = get_pixels(); bitmap && bitmap->width() > 0 && bitmap->height() > 0) {
    // The checks above rule out a zero divisor. A 50 by 20 bitmap resized to 100 by 60 gets a
    // scale of 2 by 3.
    scale->set(w / bitmap->width(), h / bitmap->height());
    updateHitbox();
    set_width(w);
    set_height(h);
  }
  if (resize_point) {
    const double newW = get_width(), newH = get_height();
    // Uses the size really reached, not the one asked for. Growing from 100 to 140 wide with a
    // point x of 0.5 moves the sprite left by 20; 0 would keep the left edge in place and 1 the
    // right edge.
    set_x(x - (newW - oldW) * resize_point->x);
    set_y(y - (newH - oldH) * resize_point->y);
  }
}

void KtUISprite::destroy() {
  ptr_owner.reset();
  KtSprite::destroy();
}

double KtUISprite::set_resize_ratio(double value) {
  return resize_ratio = value;
}

vellum::core::Ref<kite::math::KtPoint> KtUISprite::set_resize_point(
    const vellum::core::Ref<kite::math::KtPoint>& point) {
  if (point) resize_point = kite::math::KtPoint::get(point->x, point->y);
  return resize_point;
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUISprite, "kite.addons.ui.KtUISprite", kite::KtSprite) {
  c.property("resize_ratio", &KtUISprite::resize_ratio, &KtUISprite::set_resize_ratio)
      .field("resize_ratio_axis", &KtUISprite::resize_ratio_axis)
      .field("broadcastToKtUI", &KtUISprite::broadcastToKtUI)
      .field("recycled", &KtUISprite::recycled)
      .field("scale_on_resize", &KtUISprite::scale_on_resize)
      .field("_originalKey", &KtUISprite::_originalKey)
      .method("set_resize_ratio", &KtUISprite::set_resize_ratio)
      .method("set_resize_point", &KtUISprite::set_resize_point)
      .method("recycle", &KtUISprite::recycle)
      .method("resize", &KtUISprite::resize)
      .method("loadGraphicAtScale", &KtUISprite::loadGraphicAtScale)
      .method("destroy", &KtUISprite::destroy)
      .constructor();
}
