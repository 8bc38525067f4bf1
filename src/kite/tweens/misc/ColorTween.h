#pragma once

#include "kite/tweens/KtTween.h"
#include "kite/util/KtColor.h"

namespace kite::tweens::misc {

// Blends two ARGB colours; with a sprite, tints it and sets its opacity from the alpha.
class ColorTween : public KtTween {
  VELLUM_CLASS(ColorTween)
 public:
  // The latest colour.
  kite::util::KtColor color;
  kite::util::KtColor startColor;
  kite::util::KtColor endColor;

  // The sprite (not owned) is first touched by the first update.
  vellum::core::Ref<ColorTween> tween(double duration, kite::util::KtColor fromColor,
                                      kite::util::KtColor toColor,
                                      const vellum::core::Ref<kite::KtSprite>& sprite = nullptr);
  void update(double elapsed) override;
  void destroy() override;

  vellum::core::Ref<kite::KtSprite> get_sprite() const { return _sprite.lock(); }

 protected:
  vellum::core::WeakRef<kite::KtSprite> _sprite;
};

}  // namespace kite::tweens::misc
