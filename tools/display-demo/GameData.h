#pragma once

#include "kite/addons/ui/KtUIState.h"
#include "loom/Assets.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"
#include "vexil/util/LexiconEx.h"

namespace displayDemo {

// The game's data as its start-up reads it over the program's library, put in the data hub,
// its texts the UI states' language; the start-up state, which the scene keeps while it runs.
inline vellum::core::Ref<com::corvanta::vexil::State_Init> useGameData() {
  namespace vexil = com::corvanta::vexil;
  loom::Assets::initialize();
  auto init = vexil::DataCheck::startUp(loom::Assets::getLibrary("default"));
  vexil::OmniData::OMNI = init->_omni;
  kite::addons::ui::KtUIState::static_tongue = vexil::OmniData::OMNI->LOCALE_DATA;
  return init;
}

}  // namespace displayDemo
