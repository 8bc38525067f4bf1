#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vexil/CustomUIGroup.h"

namespace com::corvanta::vexil {

class EnemyWave;

// The battle HUD's strip of coming enemy waves, in its least form: a group the layout fills
// that keeps what the battle screen gives it (the difficulty, the waves, the infinite and
// bonus flags, the start of the waves and fades). Its wave blocks and their scrolling come
// with the wave bar's own work.
class UI_EnemyWaveBar : public CustomUIGroup {
 public:
  using Waves = std::vector<vellum::core::Ref<EnemyWave>>;

  bool inactive = true;
  bool isFading = false;
  bool isInfinite = false;
  bool isBonus = false;
  bool allowCashOut = false;
  std::string difficulty;
  int32_t wavesStarted = 0;
  int32_t wavesTotal = 0;
  // Alpha lost per second of game time while fading.
  double fadeRate = 1.0;
  std::shared_ptr<Waves> waves;

  void destroy() override;
  virtual bool set_isInfinite(bool value);
  virtual bool set_isBonus(bool value);
  // Only with both the bonus and the infinite flags.
  virtual bool set_allowCashOut(bool value);
  virtual void initBlocks(const std::shared_ptr<Waves>& list);
  virtual void startWaves();
  // A fade of no time (or less) ends at once.
  virtual void startFade(double time);
  virtual void endFade();
};

}  // namespace com::corvanta::vexil
