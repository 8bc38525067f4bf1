/*
 * Alternates two sprites by toggling their visible flags, with time_switch naming the phase and
 * time_count the seconds spent in it. Each update advances both sprites, the hidden one too, and
 * then the phase, while draw only follows the flags.
 */
#include "vexil/util/BlinkSprite.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;

void BlinkSprite::init(const Ref<kite::KtSprite>& f1_, const Ref<kite::KtSprite>& f2_,
                       double time_1_, double time_2_) {
  f1 = f1_;
  f2 = f2_;
  time_1 = time_1_;
  time_2 = time_2_;
  time_switch = 1;
  time_count = 0;
  if (f1) f1->set_visible(true);
  if (f2) f2->set_visible(false);
  KtSprite::init(0, 0);
}

Ref<kite::KtSprite> BlinkSprite::getObject(int32_t which) {
  if (which == 1) return f1;
  if (which == 2) return f2;
  return nullptr;
}

void BlinkSprite::update(double elapsed) {
  KtSprite::update(elapsed);
  if (f1) f1->update(elapsed);
  if (f2) f2->update(elapsed);
  time_count += elapsed;
  if (time_switch == 1) {
    if (time_count > time_1) {
      // Subtracting rather than zeroing keeps the rhythm: with time_1 at 1, a count of 1.25 starts
      // the second phase at 0.25.
      time_count -= time_1;
      time_switch = 2;
      if (f1) f1->set_visible(false);
      if (f2) f2->set_visible(true);
    }
  } else if (time_count > time_2) {
    time_count -= time_2;
    time_switch = 1;
    if (f1) f1->set_visible(true);
    if (f2) f2->set_visible(false);
  }
}

void BlinkSprite::draw() {
  if (f1 && f1->visible) f1->draw();
  if (f2 && f2->visible) f2->draw();
}

void BlinkSprite::destroy() {
  if (f1) f1->destroy();
  f1 = nullptr;
  if (f2) f2->destroy();
  f2 = nullptr;
  KtSprite::destroy();
}

}  // namespace com::corvanta::vexil
