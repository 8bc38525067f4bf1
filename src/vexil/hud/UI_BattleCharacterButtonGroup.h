#pragma once

#include <cstdint>
#include <string>

#include "kite/KtSprite.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/system/KtGraphicAsset.h"

namespace kite::addons::ui {
class KtUIText;
}
namespace kite::math {
class KtRect;
}

namespace com::corvanta::vexil {

// The face of a character button: the hero's icon above the bottom edge, the level along the
// top and the hot key in the bottom-right corner of the boundary's width × height. The group
// places its members itself on every move or change, so they are never moved twice.
class UI_BattleCharacterButtonGroup : public kite::group::KtTypedSpriteGroup<kite::KtSprite> {
 public:
  void init(const vellum::core::Ref<kite::KtSprite>& sprite,
            const vellum::core::Ref<kite::addons::ui::KtUIText>& lvlText,
            const vellum::core::Ref<kite::addons::ui::KtUIText>& hotKeyText,
            const vellum::core::Ref<kite::math::KtRect>& boundary);

  vellum::core::Ref<kite::KtSprite> sprite;
  vellum::core::Ref<kite::addons::ui::KtUIText> lvlText;
  vellum::core::Ref<kite::addons::ui::KtUIText> hotKeyText;
  vellum::core::Ref<kite::math::KtRect> boundary;

  void destroy() override;
  double set_x(double value) override;
  double set_y(double value) override;
  // Every member gets the value itself, not a share of it.
  double set_alpha(double value) override;
  virtual void setSprite(const kite::system::KtGraphicAsset& graphic);
  virtual void setLevel(int32_t level);
  virtual void setHotKey(const std::string& text);
  virtual void placeStuff();
};

}  // namespace com::corvanta::vexil
