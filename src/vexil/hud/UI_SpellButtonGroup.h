#pragma once

#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/math/KtRect.h"

namespace com::corvanta::vexil {

class VEXILPieDial;

// What a learned spell button shows as its label: the spell's icon, its hot-key text in the
// lower right corner and a half-transparent cooldown dial over the whole button. The button
// places it by its x and y; every move lays the members out again inside the boundary.
class UI_SpellButtonGroup : public kite::group::KtTypedSpriteGroup<kite::KtSprite> {
 public:
  void init(const vellum::core::Ref<kite::KtSprite>& sprite,
            const vellum::core::Ref<kite::addons::ui::KtUIText>& hotKeyText,
            const vellum::core::Ref<kite::math::KtRect>& boundary);

  // Share of the cooldown still to run: 0 ready, 1 just cast.
  double cooldown = 1;
  vellum::core::Ref<VEXILPieDial> pieDial;
  vellum::core::Ref<kite::KtSprite> sprite;
  vellum::core::Ref<kite::addons::ui::KtUIText> hotKeyText;
  // Relative to the group's position; only its size is used.
  vellum::core::Ref<kite::math::KtRect> boundary;

  // Store the position without shifting the members, then lay them out from it.
  double set_x(double value) override;
  double set_y(double value) override;
  // Icon and text only: the dial keeps its own half transparency.
  double set_alpha(double value) override;
  // A button tinting its label leaves icon, text and dial alone.
  uint32_t set_color(uint32_t value) override;
  void destroy() override;
  // Clamped to 0..1 (NaN gives 0); the dial shows it and hides at 0.
  virtual double set_cooldown(double value);
  virtual void setSprite(const kite::system::KtGraphicAsset& image);
  virtual void setHotKey(const std::string& text);
  virtual void placeStuff();
};

}  // namespace com::corvanta::vexil
