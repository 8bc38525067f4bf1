/*
 * Lays out the icon, level and hot key of a button face in a box whose top-left corner is the
 * group's own position. The position and content setters end in placeStuff, which works out each
 * member's place afresh from x, y and the boundary, so no error builds up over many moves. init
 * has to come first and needs both texts and the boundary; only the icon may be null.
 */
#include "vexil/hud/UI_BattleCharacterButtonGroup.h"

#include <string>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Num.h"
#include "vellum/text/TextField.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;

void UI_BattleCharacterButtonGroup::init(const Ref<kite::KtSprite>& sprite_,
                                         const Ref<kite::addons::ui::KtUIText>& lvlText_,
                                         const Ref<kite::addons::ui::KtUIText>& hotKeyText_,
                                         const Ref<kite::math::KtRect>& boundary_) {
  KtTypedSpriteGroup::init(0, 0, 0);
  sprite = sprite_;
  lvlText = lvlText_;
  hotKeyText = hotKeyText_;
  boundary = boundary_;
  if (sprite) add(sprite);
  add(lvlText);
  add(hotKeyText);
  const double w = boundary->width;
  lvlText->set_x(x);
  lvlText->set_y(y);
  // The inner field is widened along with the sprite, so that the text has the full width of the
  // boundary to lie in.
  if (lvlText->textField) lvlText->textField->set_width(w);
  lvlText->set_width(w);
  hotKeyText->set_x(x);
  hotKeyText->set_y(y + boundary->height - hotKeyText->height);
  if (hotKeyText->textField) hotKeyText->textField->set_width(w);
  hotKeyText->set_width(w);
}

void UI_BattleCharacterButtonGroup::destroy() {
  KtTypedSpriteGroup::destroy();
  sprite = nullptr;
  lvlText = nullptr;
  hotKeyText = nullptr;
  boundary = nullptr;
}

double UI_BattleCharacterButtonGroup::set_x(double value) {
  x = value;
  placeStuff();
  return value;
}

double UI_BattleCharacterButtonGroup::set_y(double value) {
  y = value;
  placeStuff();
  return value;
}

double UI_BattleCharacterButtonGroup::set_alpha(double value) {
  alpha = value;
  if (sprite) sprite->set_alpha(value);
  if (lvlText) lvlText->set_alpha(value);
  if (hotKeyText) hotKeyText->set_alpha(value);
  return value;
}

void UI_BattleCharacterButtonGroup::setSprite(const kite::system::KtGraphicAsset& graphic) {
  if (sprite) sprite->loadGraphic(graphic);
  // The new picture may have another size, and the icon is placed by its width and height.
  placeStuff();
}

void UI_BattleCharacterButtonGroup::setLevel(int32_t level) {
  lvlText->set_text(UU::sysTxt("$MISC_LEVEL_SUPER_SHORT", "u", true) +
                    vellum::core::Num::toText(level));
  placeStuff();
}

void UI_BattleCharacterButtonGroup::setHotKey(const std::string& text) {
  hotKeyText->set_text(text);
  placeStuff();
}

void UI_BattleCharacterButtonGroup::placeStuff() {
  // Null before init has stored it and again after destroy; a move then just records x or y.
  if (!boundary) return;
  const double w = boundary->width;
  const double h = boundary->height;
  // Two rows of a 600-row window, scaled: 3 at a height of 900.
  const int32_t pad = Conventions::toInt(kite::KtG::height / 600.0 * 2);
  if (sprite) {
    // Centred, with its foot pad above the lower edge: an icon of 40 by 50 in a box of 60 by 80
    // with a pad of 2 goes 10 right and 28 down.
    sprite->set_x(x + (w - sprite->width) * 0.5);
    sprite->set_y(y + (h - sprite->height) - pad);
  }
  if (lvlText) {
    lvlText->set_y(y - 1);
    lvlText->set_x(x + (w - lvlText->width) * 0.5);
  }
  if (hotKeyText) {
    hotKeyText->set_y(y + (h - hotKeyText->height));
    hotKeyText->set_x(x + (w - hotKeyText->width) - pad);
  }
}

}  // namespace com::corvanta::vexil
