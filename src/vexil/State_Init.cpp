#include "vexil/State_Init.h"

#include "kite/KtG.h"
#include "vellum/core/Reflect.h"
#include "vexil/DataLoader.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"

namespace com::corvanta::vexil {

void State_Init::create() {
  kite::KtState::create();
  kite::KtG::autoPause = false;
  _omni = vellum::core::make<OmniData>();
  Main::OMNI = _omni;
  _omni->QUICK_BATTLE_ON = false;
}

void State_Init::runBakeSequence(DataLoader& loader) {
  loader.bakeHotKeys();
  loader.bakeCultures();
  loader.bakeSpells();
  loader.bakeCharClasses();
  loader.bakeEnemies();
  loader.bakePuppets();
  loader.bakePlusEnemies();
  loader.bakeColors();
  loader.bakeGraphics();
  loader.bakeEffects();
  loader.bakeProgression();
  loader.bakeTutorials();
  loader.bakeTips();
  loader.bakeHeroes();
  loader.bakeItems();
  loader.bakeStats();
  loader.bakeSkills();
  loader.bakeJournalStyle();
}

bool State_Init::_loadData() {
  _dataLoader = vellum::core::make<DataLoader>(_omni, nullptr);
  runBakeSequence(*_dataLoader);
  _dataLoader->clear();
  return true;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Init, "com.corvanta.vexil.State_Init",
                    kite::KtState) {
  c.constructor();
}
