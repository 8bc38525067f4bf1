/*
 * Runs a spell visual on one timer: each update adds the elapsed time, moves on by at most one
 * phase, lets the handler for the type show or hide the sprites, and then blends the alpha of
 * `obj`. As the blend comes last, it overrides the alpha a handler gave `obj`, while `dark` keeps
 * the handler's. `dark` has to be set after `init`, which clears it.
 */
#include "vexil/spells/SpellUpdater.h"

#include <memory>

namespace com::corvanta::vexil {

void SpellUpdater::init(const std::string& n, const std::string& t,
                        const vellum::core::Ref<kite::KtSprite>& o,
                        const std::optional<Times>& ts, const std::optional<Times>& as) {
  tiles = nullptr;
  timer = 0;
  phase = 0;
  finished = false;
  times = ts ? *ts : Times{0};
  if (as) {
    alphas = *as;
  } else {
    alphas.assign(times.size(), 1.0);
    if (times.size() > 1) alphas.back() = 0;
  }
  name = n;
  type = t;
  obj = o;
  dark = nullptr;
  if (obj) obj->set_visible(false);
  // Null for a sprite that is no tile transition; a global spell then ends by its phases alone.
  tiles = std::dynamic_pointer_cast<kite::addons::transition::TransitionTiles>(obj);
}

double SpellUpdater::fraction(size_t p) const {
  if (p >= times.size() || times[p] == 0) return 1;
  return timer / times[p];
}

void SpellUpdater::update(double elapsed) {
  const size_t n = times.size();
  if (phase < 0 || size_t(phase) >= n) {
    finished = true;
    return;
  }
  const double duration = times[size_t(phase)];
  if (!(duration < 0)) {
    timer += elapsed;
    if (timer >= duration) {
      // The overrun counts towards the next phase: with times 0.2 and 0.5, a first update of 0.3
      // leaves phase 1 with 0.1 on the timer.
      timer -= duration;
      ++phase;
    }
  }
  if (type == "zap")
    updateZap(elapsed);
  else if (type == "global")
    updateGlobal(elapsed);
  if (!obj) return;
  const size_t p = size_t(phase);
  if (p + 1 < n) {
    // With alphas 1 and 0 and 0.1 of 0.5 seconds run, f is 0.2 and the alpha 0.8.
    const double f = fraction(p);
    if (p + 1 < alphas.size())
      obj->set_alpha(f * alphas[p + 1] + (1 - f) * alphas[p]);
    else if (p < alphas.size())
      obj->set_alpha(alphas[p]);
  } else {
    // Also reached when the last phase has just ended and p equals n; beyond the alphas the sprite
    // turns fully transparent.
    obj->set_alpha(p < alphas.size() ? alphas[p] : 0);
  }
}

void SpellUpdater::updateZap(double) {
  switch (phase) {
    case 0:
      if (dark) {
        dark->set_visible(true);
        dark->set_alpha(1);
      }
      if (obj) {
        obj->set_visible(true);
        obj->set_alpha(1);
      }
      break;
    case 1: {
      const double a = 1 - fraction(1);
      if (obj) obj->set_alpha(a);
      if (dark) dark->set_alpha(obj ? obj->alpha : a);
      break;
    }
    case 2:
      if (obj) obj->set_visible(false);
      if (dark) {
        dark->set_visible(false);
        dark->set_alpha(0);
      }
      break;
    default:
      break;
  }
}

void SpellUpdater::updateGlobal(double) {
  if (obj) obj->set_visible(true);
  if (tiles && tiles->finished) finished = true;
}

void SpellUpdater::destroy() {
  if (obj) obj->destroy();
  obj = nullptr;
  dark = nullptr;
  times.clear();
  alphas.clear();
  tiles = nullptr;
}

}  // namespace com::corvanta::vexil
