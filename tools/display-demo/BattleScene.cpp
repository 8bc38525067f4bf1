/*
 * Runs a prepared battle without the battle screen around it. Start-up yields the hub, the hub is
 * given the sample party, and only then is the simulation built from a map and one placement. The
 * field joins the state's members but the model does not, so each update steps the model by hand
 * once the members have had their turn.
 */
#include "BattleScene.h"

#include "kite/KtG.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILState.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"
#include "vexil/util/GameClock.h"

namespace displayDemo {

namespace vx = com::corvanta::vexil;

void BattleState::create() {
  kite::KtG::cameras->set_bgColor(0xFF101010);
  loom::Assets::initialize();
  auto state = vx::DataCheck::startUp(loom::Assets::getLibrary("default"));
  vx::OmniData::OMNI = state->_omni;
  vx::OmniData::OMNI->party_data = vx::BattleSim::sampleParty();
  vx::BattleSim::Setup setup;
  setup.map = "harrow_ford";
  setup.placements = {{"ox", 4, 5}};
  _sim = vellum::core::make<vx::BattleSim>(setup);
  add(_sim->field);
}

void BattleState::update(double elapsed) {
  // The battle's sprites move and animate by the game's frame time; the model steps by it too.
  vx::GameClock::elapsed = elapsed;
  KtState::update(elapsed);
  if (_sim && _sim->model) _sim->model->update(elapsed);
}

void BattleState::destroy() {
  // The simulation is destroyed first, while the field it holds is still a member of the state.
  if (_sim) _sim->destroy();
  _sim = nullptr;
  KtState::destroy();
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::BattleState, "displayDemo.BattleState", kite::KtState) {
  c.constructor();
}
