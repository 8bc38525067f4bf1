/*
 * Records what the battle screen reports about the waves.
 */
#include "vexil/UI_EnemyWaveBar.h"

#include "vexil/EnemyWave.h"

namespace com::corvanta::vexil {

void UI_EnemyWaveBar::destroy() {
  CustomUIGroup::destroy();
  waves = nullptr;
}

bool UI_EnemyWaveBar::set_isInfinite(bool value) {
  isInfinite = value;
  // Both flag setters recompute this, so the flags may arrive in either order.
  set_allowCashOut(isBonus && value);
  return value;
}

bool UI_EnemyWaveBar::set_isBonus(bool value) {
  isBonus = value;
  set_allowCashOut(value && isInfinite);
  return value;
}

bool UI_EnemyWaveBar::set_allowCashOut(bool value) {
  allowCashOut = value;
  return value;
}

void UI_EnemyWaveBar::initBlocks(const std::shared_ptr<Waves>& list) {
  // The list is copied, so later changes to the caller's list do not show here; null gives an
  // empty list.
  waves = list ? std::make_shared<Waves>(*list) : std::make_shared<Waves>();
  wavesTotal = static_cast<int32_t>(waves->size());
}

void UI_EnemyWaveBar::startWaves() { inactive = false; }

void UI_EnemyWaveBar::startFade(double time) {
  isFading = true;
  if (time > 0) {
    // A time of 4 gives a rate of 0.25.
    fadeRate = 1 / time;
    return;
  }
  endFade();
}

void UI_EnemyWaveBar::endFade() { isFading = false; }

}  // namespace com::corvanta::vexil
