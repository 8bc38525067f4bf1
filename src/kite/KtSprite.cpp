#include "kite/KtSprite.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite {

using kite::graphics::KtGraphic;
using vellum::core::Ref;

void KtSprite::init(double x_, double y_) {
  KtObject::init(x_, y_);
}

void KtSprite::initVars() {
  KtObject::initVars();
  alpha = 1;
  color = 0xFFFFFFFF;
  colorTransform = vellum::geom::ColorTransform();
}

void KtSprite::destroy() {
  KtObject::destroy();
  Ref<KtGraphic> old = std::move(_graphic);
  _graphic = nullptr;
  if (old) old->set_useCount(old->get_useCount() - 1);
}

double KtSprite::set_angle(double value) {
  return KtObject::set_angle(value);
}

KtSprite& KtSprite::makeGraphic(int32_t w, int32_t h, uint32_t c, bool unique,
                                const std::string* key) {
  return loadGraphic(
      KtG::bitmap->create(w, h, c, unique, key ? std::optional<std::string>(*key) : std::nullopt));
}

KtSprite& KtSprite::loadGraphic(const Ref<KtGraphic>& graphic) {
  if (graphic == _graphic) return *this;
  // The new graphic is taken up before the old one is let go.
  if (graphic) graphic->set_useCount(graphic->get_useCount() + 1);
  Ref<KtGraphic> old = std::move(_graphic);
  _graphic = graphic;
  if (old) old->set_useCount(old->get_useCount() - 1);
  if (_graphic) {
    set_width(_graphic->width);
    set_height(_graphic->height);
  }
  return *this;
}

Ref<vellum::display::BitmapData> KtSprite::get_pixels() const {
  return _graphic ? _graphic->bitmap : nullptr;
}

double KtSprite::set_alpha(double value) {
  alpha = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
  colorTransform.alphaMultiplier = alpha;
  return alpha;
}

}  // namespace kite

VELLUM_DEFINE_CLASS(kite::KtSprite, "kite.KtSprite", kite::KtObject) {
  using kite::KtSprite;
  c.property("alpha", &KtSprite::alpha, &KtSprite::set_alpha)
      .field("color", &KtSprite::color)
      .constructor();
}
