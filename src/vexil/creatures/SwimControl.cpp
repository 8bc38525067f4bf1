/*
 * Turns an enemy's progress through a walk step into a sinking depth, a wave and splashes. update
 * reads the pre and post flags, picks thresholds by walk direction and drives set for the depth
 * and splash for the crossing. updateEffects then places the live effects by the enemy's position
 * and the height update stored in wavePoint. The water type must be set before either effect is
 * shown, as it is part of the effect's name.
 */
#include "vexil/creatures/SwimControl.h"

#include <algorithm>

#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;

namespace {

struct Thresholds {
  double entry;
  double exit;
};

// By walk direction: where in a step onto water the sinking starts, and where in a step out
// of it the enemy stands on land again.
Thresholds thresholds(int32_t dirX, int32_t dirY) {
  // Horizontal movement is tested first, so a step with both directions set uses the x thresholds.
  if (dirX > 0) return {0.667, 0.333};
  if (dirX < 0) return {0.667, 0.667};
  if (dirY > 0) return {0.1, 0.1};
  if (dirY < 0) return {0.9, 0.5};
  return {0, 0};
}

void playSound(const std::string& id) {
  if (SoundManager::GAME) SoundManager::GAME->playSFX(id);
}

}  // namespace

void SwimControl::init(const Ref<EnemySprite>& enemy) {
  target = enemy;
  onTile = yes = pre = post = justSplashed = false;
  amount = 0;
  waterType.clear();
  waveEffect = nullptr;
  // A pooled enemy's point, held by its control alone, takes the values.
  if (wavePoint && wavePoint.use_count() == 1)
    wavePoint->set(enemy->get_width() * 0.5, double(enemy->cropPixels));
  else
    wavePoint = vellum::core::make<kite::math::KtPoint>(enemy->get_width() * 0.5,
                                                        double(enemy->cropPixels));
}

void SwimControl::destroy() {
  target.reset();
  waveEffect = nullptr;
  splashFront = nullptr;
  splashBack = nullptr;
  wavePoint = nullptr;
}

void SwimControl::setPtSize(double size) {
  pt_size = size;
}

int32_t SwimControl::ipt(double value) {
  return vellum::core::Num::toInt(value * pt_size);
}

double SwimControl::pt(double value) {
  return value * pt_size;
}

void SwimControl::set(bool yes_, double amount_) {
  const Ref<EnemySprite> target = this->target.lock();
  amount = std::clamp(amount_, 0.0, 1.0);
  yes = yes_;
  if (!target) return;
  if (yes) {
    target->cropHeight(amount * SINK_DEPTH);
    // The wave is created on the first swimming call and then only faded with the depth. If none
    // could be shown, waveEffect stays null and the next call tries again.
    if (!waveEffect) {
      waveEffect = target->showEffect("wave_" + waterType, false, true);
      wavePoint = vellum::core::make<kite::math::KtPoint>(target->get_width() * 0.5,
                                                          double(target->cropPixels));
      if (!waveEffect) return;
    }
    waveEffect->set_alpha(amount);
  } else {
    // Leaving the water removes the whole crop whatever amount was passed, so update can hand over
    // 1 here.
    target->cropHeight(0);
    if (waveEffect) {
      target->killEffect(waveEffect);
      waveEffect = nullptr;
    }
  }
}

void SwimControl::splash(bool enter) {
  const Ref<EnemySprite> target = this->target.lock();
  if (!target) return;
  splashFront = target->showEffect("splash_front_" + waterType, false, true);
  splashBack = target->showEffect("splash_back_" + waterType, false, false);
  // Stops update from starting the splash again on the following steps of the same crossing.
  justSplashed = true;
  if (enter) {
    playSound("splash_enter");
    target->onStartSwim();
  } else {
    playSound("splash_exit");
  }
}

void SwimControl::update(double progress) {
  const Ref<EnemySprite> target = this->target.lock();
  if (!target) return;
  const Thresholds t = thresholds(target->walkDirX, target->walkDirY);
  if (pre) {
    // Depth grows from 0 at the threshold to 1 at the end of the step: walking right, progress 0.8
    // gives 0.133 / 0.333, about 0.4, which crops about 0.14 of the height.
    if (progress > t.entry) {
      set(true, (progress - t.entry) / (1 - t.entry));
      if (!justSplashed) splash(true);
    } else {
      set(false, 1);
    }
  } else if (post) {
    // Depth falls from 1 to 0 at the exit threshold: walking left, progress 0.333 gives about 0.5.
    // With no direction the threshold is 0, so any progress from 0 up lands here and the division
    // by it is not reached.
    if (progress >= t.exit) {
      set(false, 1);
      post = false;
    } else {
      if (!justSplashed) splash(false);
      set(true, 1 - progress / t.exit);
    }
  }
  if (wavePoint) wavePoint->y = target->get_height();
  hasEffect = waveEffect || splashBack || splashFront;
}

void SwimControl::updateEffects(const Ref<ICreatureWorld>& model) {
  const Ref<EnemySprite> target = this->target.lock();
  (void)model;
  enum Kind { WAVE, BACK, FRONT };
  for (Kind kind : {WAVE, BACK, FRONT}) {
    // A reference to the member itself, so clearing it below forgets the finished effect. That
    // happens even when the enemy is gone.
    Ref<kite::KtSprite>& effect = kind == WAVE   ? waveEffect
                                  : kind == BACK ? splashBack
                                                 : splashFront;
    if (!effect) continue;
    if (!effect->alive) {
      effect = nullptr;
      continue;
    }
    if (!target || !wavePoint) continue;
    // Centres the effect on the enemy: at x 100 with width 40, an effect 60 wide goes to 90.
    effect->set_x(target->x + target->get_width() * 0.5 - effect->get_width() * 0.5);
    // Each lift is in scaled points less the effect's height, or half of it for the wave: with
    // pt_size 2, a back splash 30 high gets -10 - 30 = -40.
    const double lift = kind == WAVE   ? pt(1) - effect->get_height() * 0.5
                        : kind == BACK ? pt(-5) - effect->get_height()
                                       : pt(2) - effect->get_height();
    effect->set_y(target->y + lift);
    effect->offset->y = -wavePoint->y;
  }
}

// Lets go of the enemy and the wave but, unlike destroy, keeps the splashes and wavePoint.
void SwimControl::clear() {
  target.reset();
  waveEffect = nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::SwimControl, "com.corvanta.vexil.SwimControl",
                    vellum::core::Object) {
  c.constructor();
}
