#pragma once

#include <vector>

#include "kite/KtState.h"
#include "vexil/spells/SpellUpdater.h"

namespace displayDemo {

// The battle shapes scene: range rings of several radii and strokes, a labelled double circle,
// square areas, the two splash highlights (a circle and a box), and four lightning bolts built
// at the game speeds 1, 4, 8 and 16 (top to bottom: fewer segments and halo passes), each fading
// through a zap timeline of [0.1, 0.3, 0.2] s that starts again when it ends. The bolts are
// drawn from a fixed seed.
class BattleShapesState : public kite::KtState {
  VELLUM_CLASS(BattleShapesState)
 public:
  void create() override;
  void update(double elapsed) override;
  void destroy() override;

 private:
  void zap(size_t index);
  std::vector<vellum::core::Ref<com::corvanta::vexil::SpellUpdater>> _zaps;
  std::vector<vellum::core::Ref<kite::KtSprite>> _bolts;
};

}  // namespace displayDemo
