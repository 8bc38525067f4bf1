#include "BattleScreenScene.h"

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/BattleField.h"
#include "vexil/BattleModel.h"
#include "vexil/Character.h"
#include "vexil/DataCheck.h"
#include "vexil/Factory_Defender.h"
#include "vexil/Factory_Enemy.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/PartyData.h"
#include "vexil/SkillLevels.h"
#include "vexil/UI_BattleMcguffinMenu.h"
#include "vexil/State_Init.h"

namespace displayDemo {

namespace vx = com::corvanta::vexil;
using vellum::core::make;

void BattleScreenState::init() { State_Battle::init(MAP_ID, "easy"); }

void BattleScreenState::create() {
  kite::KtG::random->set_initialSeed(SEED);
  loom::Assets::initialize();
  auto start = vx::DataCheck::startUp(loom::Assets::getLibrary("default"));
  auto hub = start->_omni;
  vx::Main::OMNI = hub;
  // The factories are made with the game, not by the start-up tasks.
  if (!hub->factory_defender) hub->factory_defender = make<vx::Factory_Defender>();
  if (!hub->factory_enemy) hub->factory_enemy = make<vx::Factory_Enemy>();
  auto party = make<vx::PartyData>();
  hub->party_data = party;
  auto keeper = make<vx::Character>("mcguffin", "keeper", "Wren");
  auto ox = make<vx::Character>("berserker", "ox", "Brannoc");
  auto bow1 = make<vx::Character>("archer", "bow1", "Ysolde");
  auto bow2 = make<vx::Character>("archer", "bow2", "Maren");
  for (const auto& c : {keeper, ox, bow1, bow2}) party->addCharacter(c);
  // The keeper knows three of the four spells: the hero panel shows three and one greyed.
  keeper->skillLevels->attacks = {1, 1, 1, 0};
  State_Battle::create();
  if (!_model || !_battlefield) throw vellum::core::Error("display-demo: the battle screen built no battle");
  // Two heroes on the first squares that take them, right of the keeper's ford.
  int32_t placed = 0;
  for (int32_t y = 3; y < _battlefield->heightInSquares && placed < 2; ++y)
    for (int32_t x = 8; x < _battlefield->widthInSquares && placed < 2; x += 3) {
      if (!_battlefield->isSquareLegal(x, y)) continue;
      _model->placeDefender(placed == 0 ? ox : bow1, nullptr, x, y, false);
      ++placed;
    }
  // The first spell aimed: the pointer is its cursor picture.
  if (_mcguffinMenu)
    if (auto spell = _mcguffinMenu->getSpell(0)) _battlefield->onSelectSpell(spell, psi);
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::BattleScreenState, "displayDemo.BattleScreenState",
                    com::corvanta::vexil::State_Battle) {
  c.constructor();
}
