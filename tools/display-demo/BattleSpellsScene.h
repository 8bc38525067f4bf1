#pragma once

#include <cstdint>

#include "BattleScreenScene.h"

namespace displayDemo {

// The battle screen scene's battle (same party, map and seed), its own script in place of the
// HUD clicks: three rats on the field at frame 20, the exalt zap chaining over them from the
// keeper at frame 30 ("zap <bolts>"), a fourth rat at frame 85 and the global spell cast as the
// game casts it (quake, flash, dust and the rubble sweep) at frame 90 ("sweep <tiles>").
class BattleSpellsState : public BattleScreenState {
  VELLUM_CLASS(BattleSpellsState)
 public:
  void update(double elapsed) override;

 private:
  int64_t _spellFrames = 0;
  void castScripted(int64_t frame);
};

}  // namespace displayDemo
