/*
 * Keeps a spell button's icon, hot-key text and cooldown dial arranged inside one boundary
 * rectangle. Moving the group or changing its icon or text ends in placeStuff, which works out
 * every member's position again from x, y and the current sizes. Cooldown changes take a separate
 * path through set_cooldown, which passes the share to the dial and hides it at zero.
 */
#include "vexil/hud/UI_SpellButtonGroup.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "vexil/util/Conventions.h"
#include "vexil/hud/VEXILPieDial.h"

namespace com::corvanta::vexil {

using vellum::core::make;

void UI_SpellButtonGroup::init(const vellum::core::Ref<kite::KtSprite>& sprite_,
                               const vellum::core::Ref<kite::addons::ui::KtUIText>& hotKeyText_,
                               const vellum::core::Ref<kite::math::KtRect>& boundary_) {
  // Starting at 1 makes the closing set_cooldown(0) count as a change, so it reaches the dial;
  // starting at 0 it would return early and leave the new dial showing its full pie.
  cooldown = 1;
  KtTypedSpriteGroup::init(0, 0, 0);
  sprite = sprite_;
  hotKeyText = hotKeyText_;
  boundary = boundary_ ? boundary_ : make<kite::math::KtRect>();
  if (sprite) add(sprite);
  if (hotKeyText) add(hotKeyText);
  pieDial = make<VEXILPieDial>(0.0, 0.0, 0xFF000000u);
  // Stretches the dial to the boundary: a 68-wide boundary over an 85-wide frame gives a scale of
  // 0.8. An empty frame is left unscaled, as it would mean dividing by zero.
  if (pieDial->frameWidth > 0 && pieDial->frameHeight > 0)
    pieDial->scale->set(boundary->width / pieDial->get_width(),
                        boundary->height / pieDial->get_height());
  pieDial->updateHitbox();
  pieDial->set_alpha(0.5);
  add(pieDial);
  placeStuff();
  set_cooldown(0);
}

void UI_SpellButtonGroup::destroy() {
  KtTypedSpriteGroup::destroy();
  pieDial = nullptr;
  sprite = nullptr;
  hotKeyText = nullptr;
}

double UI_SpellButtonGroup::set_cooldown(double value) {
  // NaN (an infinite cooldown over an infinite one) counts as ready.
  if (std::isnan(value)) value = 0;
  if (value == cooldown) return cooldown;
  cooldown = std::clamp(value, 0.0, 1.0);
  if (pieDial) {
    pieDial->set_amount(cooldown);
    pieDial->set_visible(cooldown != 0);
  }
  return cooldown;
}

void UI_SpellButtonGroup::setSprite(const kite::system::KtGraphicAsset& image) {
  if (sprite) sprite->loadGraphic(image);
  placeStuff();
}

void UI_SpellButtonGroup::setHotKey(const std::string& text) {
  if (hotKeyText) hotKeyText->set_text(text);
  placeStuff();
}

double UI_SpellButtonGroup::set_x(double value) {
  x = value;
  placeStuff();
  return value;
}

double UI_SpellButtonGroup::set_y(double value) {
  y = value;
  placeStuff();
  return value;
}

double UI_SpellButtonGroup::set_alpha(double value) {
  alpha = value;
  if (sprite) sprite->set_alpha(value);
  if (hotKeyText) hotKeyText->set_alpha(value);
  return value;
}

uint32_t UI_SpellButtonGroup::set_color(uint32_t value) { return value; }

void UI_SpellButtonGroup::placeStuff() {
  if (!boundary) return;
  // The margin grows with the screen height: 2 pixels at 600, 3 at 900. It lifts the icon off the
  // bottom edge and pulls the text in from the right one.
  const double m = Conventions::toInt(2.0 * kite::KtG::height / 600);
  if (sprite) {
    sprite->set_x(x + (boundary->width - sprite->get_width()) * 0.5);
    sprite->set_y(y + (boundary->height - sprite->get_height()) - m);
  }
  if (hotKeyText) {
    hotKeyText->set_y(y + (boundary->height - hotKeyText->get_height()));
    hotKeyText->set_x(x + (boundary->width - hotKeyText->get_width()) - m);
  }
  if (pieDial) {
    pieDial->set_x(x);
    pieDial->set_y(y);
  }
}

}  // namespace com::corvanta::vexil
