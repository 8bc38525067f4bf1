#include "kite/addons/ui/KtUISprite.h"

#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

void KtUISprite::init(double x, double y, const kite::system::KtGraphicAsset& asset) {
  broadcastToKtUI = true;
  name = std::nullopt;
  ptr_owner.reset();
  resize_ratio = 0;
  resize_ratio_axis = RESIZE_RATIO_Y;
  resize_point = nullptr;
  KtSprite::init(x, y, asset);
}

void KtUISprite::resize(double width, double height) {
  set_width(width);
  set_height(height);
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
      .constructor();
}
