/*
 * Blends between two stored colours and applies the result to a weakly held sprite. The blend is
 * computed even when no sprite is left, so the tween also serves for its colour alone.
 */
#include "kite/tweens/misc/ColorTween.h"

#include "kite/KtSprite.h"
#include "vellum/core/Reflect.h"

namespace kite::tweens::misc {

using kite::util::KtColor;
using vellum::core::Ref;

Ref<ColorTween> ColorTween::tween(double duration_, KtColor fromColor, KtColor toColor,
                                  const Ref<kite::KtSprite>& sprite) {
  color = startColor = fromColor;
  endColor = toColor;
  duration = duration_;
  _sprite = sprite;
  start();
  return self<ColorTween>();
}

void ColorTween::update(double elapsed) {
  KtTween::update(elapsed);
  color = KtColor::interpolate(startColor, endColor, scale);
  Ref<kite::KtSprite> sprite = _sprite.lock();
  // Checked after the base step, since its callbacks can destroy the tween or the sprite.
  if (!sprite || _destroyed || isDestroyedTarget(sprite.get())) return;
  sprite->set_color(static_cast<uint32_t>(color));
  sprite->set_alpha(color.get_alpha() / 255.0);
}

void ColorTween::destroy() {
  KtTween::destroy();
  _sprite.reset();
}

}  // namespace kite::tweens::misc

VELLUM_DEFINE_CLASS(kite::tweens::misc::ColorTween, "kite.tweens.misc.ColorTween",
                    kite::tweens::KtTween) {}
