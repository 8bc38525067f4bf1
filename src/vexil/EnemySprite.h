#pragma once

#include <cstdint>
#include <string>

#include "vexil/CreatureSprite.h"

namespace com::corvanta::vexil {
class EnemyWave;
}

namespace com::corvanta::vexil {

// An enemy on the battle field. So far it holds what the battle rules read of it.
class EnemySprite : public CreatureSprite {
  VELLUM_CLASS(EnemySprite)
 public:
  void init(double x = 0, double y = 0,
            const vellum::core::Ref<kite::editors::EntityGraphics>& graphics = nullptr,
            const vellum::core::Ref<BattleModel>& model = nullptr);

  // The sign of the current walk direction per axis: -1, 0 or 1.
  int32_t walkDirX = 0;
  int32_t walkDirY = 0;

  // The enemy has started to swim. Reported through the battle model once the enemies walk.
  virtual void onStartSwim() {}

  // --- what the battle model reads and calls ---
  int32_t wave_index = 0;
  // The wave it was spawned from; none for one spawned by hand or placed by the map.
  vellum::core::Ref<EnemyWave> ptr_wave;
  // The target name (class id "-" handle); empty for the main protected hero.
  std::string currTarget;
  bool noReward = false;
  double psiReward = 0;
  double goldReward = 0;
  double xpReward = 0;

  // Starts the spawn appearance; until the enemies' art exists the enemy only counts as
  // spawning.
  virtual void startSpawn(bool option = true, bool second = false);
  // Ends the spawn appearance at once.
  virtual void endSpawn();
  virtual void setMcguffinTarget(const std::string& target) { currTarget = target; }
  void setWalkOffset(double x, double y) override {
    walkOffsetX = x;
    walkOffsetY = y;
  }
  virtual void setPhasePattern(int32_t off, int32_t on) { (void)off, (void)on; }
  // Marks the first enemy of its wave or of its start location (`multi`: more than one
  // protected hero); what it shows comes with the enemies' art.
  virtual void firstInWave(bool multi) { (void)multi; }
  virtual void firstInSpawnLoc(bool multi) { (void)multi; }
};

}  // namespace com::corvanta::vexil
