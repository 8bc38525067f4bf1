#pragma once

#include "kite/tweens/KtTween.h"

namespace kite::tweens::misc {

// Turns a number of degrees; with a sprite, rotates it (wrapped below 360 degrees, keeping
// the sign) while `angle` keeps the unwrapped value.
class AngleTween : public KtTween {
  VELLUM_CLASS(AngleTween)
 public:
  double angle = 0;

  // With a sprite (not owned), turns it to the start angle at once.
  vellum::core::Ref<AngleTween> tween(double fromAngle, double toAngle, double duration,
                                      const vellum::core::Ref<kite::KtSprite>& sprite = nullptr);
  void update(double elapsed) override;
  void destroy() override;

  vellum::core::Ref<kite::KtSprite> get_sprite() const { return _sprite.lock(); }

 protected:
  void turnSprite();

  vellum::core::WeakRef<kite::KtSprite> _sprite;
  double _start = 0;
  double _range = 0;
};

}  // namespace kite::tweens::misc
