/*
 * Runs a placed battlefield object and, when its record's type is "bomb", a countdown that ends in
 * a callback. In update, updateBomb lowers the clock through set_time, turns the share of time
 * used up into a shake and tint through set_bombIntensity, and calls trigger once the clock runs
 * out. updateSpecial then applies that shake in the same step, and set_x and set_y carry the
 * countdown text along with the sprite.
 */
#include "vexil/creatures/InteractiveSprite.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/InteractiveData.h"
#include "vexil/spells/Spell.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

void InteractiveSprite::init(const InteractiveSpriteParams& params) {
  VEXILEntitySprite::init(0, 0, nullptr);
  remainingTriggers = 1;
  data = params.data ? params.data->copy() : nullptr;
  triggerCallback = params.triggerCallback;
  spell = params.spell;
  if (data && data->type && *data->type == "bomb") somebodySetUsUpTheBomb(params.time, params.fontStyle);
}

void InteractiveSprite::somebodySetUsUpTheBomb(double t,
                                               const Ref<kite::addons::ui::FontDef>& fontStyle) {
  text = make<kite::text::KtText>(0, 0, get_width(), std::string(), 8, true);
  maxTime = t;
  set_time(t);
  if (fontStyle) fontStyle->applyKt(text);
  text->set_text(std::to_string(Num::toInt(t)));
  text->drawFrame(true);
  // Centred after the font and the text are set, since both can change the text's size.
  text->set_x(std::trunc(x + (get_width() - text->get_width()) * 0.5));
  text->set_y(std::trunc(y + (get_height() - text->get_height()) * 0.5));
}

double InteractiveSprite::set_time(double value) {
  time = value;
  // Rounds to the nearest second, halves up: 2.5 shows 3 and 2.4 shows 2. The text is therefore
  // hidden once less than half a second is left, while the bomb runs on until time reaches 0.
  const int32_t n = Num::floorInt(value + 0.5);
  if (n != timei) {
    if (text) text->set_text(std::to_string(n));
    timei = n;
    if (n == 0 && text) text->set_visible(false);
  }
  return time;
}

void InteractiveSprite::update(double elapsed) {
  VEXILEntitySprite::update(elapsed);
  if (get_destroyed()) return;
  if (data && data->type && *data->type == "bomb") {
    updateBomb(elapsed);
    // A trigger callback may have destroyed the bomb: its step ends there.
    if (get_destroyed()) return;
  }
  updateSpecial(elapsed);
}

void InteractiveSprite::updateBomb(double elapsed) {
  // A clock that has run out stops here, so the countdown does not call trigger again on later
  // frames.
  if (!(time > 0)) return;
  set_time(time - elapsed);
  set_bombIntensity(1 - time / maxTime);
  if (time <= 0) trigger();
}

double InteractiveSprite::set_bombIntensity(double v) {
  bombIntensity = v;
  if (v < 0.2) {
    shake = 0;
    set_color(0xFFFFFF);
  } else if (v < 0.4) {
    shake = UU::pt600(1);
    set_color(0xFFFFFF);
  } else if (v < 0.6) {
    shake = UU::pt600(2);
    set_color(0xFFFFFF);
  } else if (v < 0.8) {
    shake = UU::pt600(3);
    // With 3 of 10 seconds left the value is 0.7 and the red offset 127. In the next band red
    // stays at 255 while green and blue climb towards white. A value of 1 or more matches no band
    // and keeps the last shake and tint.
    setColorTransform(1, 1, 1, 1, Num::toInt((v - 0.6) / 0.2 * 255), 0, 0, 0);
  } else if (v < 1) {
    shake = UU::pt600(4);
    const int32_t c = Num::toInt((v - 0.8) / 0.2 * 255);
    setColorTransform(1, 1, 1, 1, 255, c, c, 0);
  }
  return bombIntensity;
}

void InteractiveSprite::updateSpecial(double elapsed) {
  (void)elapsed;
  if (!(shake > 0)) return;
  // The previous offset comes off first, so the jitter does not add up: at x 103 with shakeX 3,
  // trueX is 100, and a new draw of -2 gives 98.
  trueX = x - shakeX;
  trueY = y - shakeY;
  const int32_t low = Num::toInt(-shake * 0.5), high = Num::toInt(shake * 0.5);
  shakeX = kite::KtG::random->int_(low, high);
  shakeY = kite::KtG::random->int_(low, high);
  set_x(trueX + shakeX);
  set_y(trueY + shakeY);
}

void InteractiveSprite::trigger() {
  if (remainingTriggers == 0 || !triggerCallback) return;
  // This reference keeps the sprite alive through the callback, because the count is written
  // afterwards. While the callback runs, remainingTriggers still includes the current trigger.
  auto self_ = self<InteractiveSprite>();
  triggerCallback(self_);
  --remainingTriggers;
}

void InteractiveSprite::setScale(double value) { scale->set(value, value); }

double InteractiveSprite::set_x(double value) {
  VEXILEntitySprite::set_x(value);
  if (text) text->set_x(std::trunc((get_width() - text->get_width()) * 0.5 + value));
  return x;
}

double InteractiveSprite::set_y(double value) {
  VEXILEntitySprite::set_y(value);
  if (text) text->set_y(std::trunc((get_height() - text->get_height()) * 0.5 + value));
  return y;
}

void InteractiveSprite::draw() {
  VEXILEntitySprite::draw();
  if (text && text->visible) text->draw();
}

void InteractiveSprite::destroy() {
  VEXILEntitySprite::destroy();
  entry.reset();
  data = nullptr;
  spell = nullptr;
  if (text) text->destroy();
  text = nullptr;
  triggerCallback = nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::InteractiveSprite, "com.corvanta.vexil.InteractiveSprite",
                    com::corvanta::vexil::VEXILEntitySprite) {
  c.constructor();
}
