#include "vexil/State_Init.h"

#include "kite/KtG.h"
#include "loom/system/System.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Reflect.h"
#include "vexil/DataLoader.h"
#include "vexil/LexiconEx.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/OptionsData.h"
#include "vexil/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;

void State_Init::create() {
  kite::KtState::create();
  kite::KtG::autoPause = false;
  _omni = make<OmniData>();
  Main::OMNI = _omni;
  _omni->QUICK_BATTLE_ON = false;
  _tasks = {{"_initOS", &State_Init::_initOS},
            {"_readSavePath", &State_Init::_readSavePath},
            {"_readLocale", &State_Init::_readLocale},
            {"_readOptions", &State_Init::_readOptions},
            {"_readIndex", &State_Init::_readIndex},
            {"_loadData", &State_Init::_loadData},
            {"_initAchievements", &State_Init::_initAchievements}};
  _taskIndex = 0;
}

void State_Init::update(double elapsed) {
  kite::KtState::update(elapsed);
  if (tasksDone()) return;
  if ((this->*_tasks[_taskIndex].second)()) ++_taskIndex;
}

std::string State_Init::osName(const std::string& platformName) {
  if (platformName.rfind("Windows", 0) == 0) return "win";
  if (platformName.rfind("Mac", 0) == 0) return "mac";
  return "linux";
}

bool State_Init::_initOS() {
  _omni->current_os = osName(loom::system::System::get_platformName());
  return true;
}

bool State_Init::_readSavePath() {
  auto tree = vellum::core::Dynamic::map();
  tree->set("save", UU::getDefaultPath("save"));
  tree->set("mods", UU::getDefaultPath("mods"));
  _omni->paths = make<OptionsData>(vellum::core::Dynamic(tree));
  return true;
}

bool State_Init::_readLocale() {
  auto tongue = make<LexiconEx>();
  _omni->LOCALE_DATA = tongue;
  tongue->init("en-US", {}, true, true);
  return true;
}

bool State_Init::_readOptions() {
  _omni->options = make<OptionsData>();
  return true;
}

bool State_Init::_readIndex() {
  return true;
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
  _dataLoader = make<DataLoader>(_omni, nullptr);
  runBakeSequence(*_dataLoader);
  _dataLoader->clear();
  return true;
}

bool State_Init::_initAchievements() {
  _omni->initAchievements();
  return true;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Init, "com.corvanta.vexil.State_Init",
                    kite::KtState) {
  c.constructor();
}
