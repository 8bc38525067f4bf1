/*
 * Plays a fixed script of spawns and casts over a running battle and prints what the casts
 * produced. A frame counter drives it: the script runs first in each update, then the battle takes
 * its step. Each cast needs what an earlier frame set up, so the frame numbers must keep their
 * order. A step that cannot be done throws, which keeps a broken scene from passing as a quiet
 * one.
 */
#include "BattleSpellsScene.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "kite/addons/transition/KtTransitionSprite.h"
#include "kite/addons/transition/TransitionTiles.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellUpdater.h"

namespace displayDemo {

void BattleSpellsState::update(double elapsed) {
  castScripted(++_spellFrames);
  // Calls the battle screen directly and passes over the parent scene's update, whose HUD clicks
  // would otherwise run as well.
  com::corvanta::vexil::State_Battle::update(elapsed);
}

void BattleSpellsState::castScripted(int64_t frame) {
  // The counter has already moved on, so a step whose frame falls here is skipped for good.
  if (!_model || !_battlefield) return;
  auto rats = [this](std::initializer_list<std::pair<int32_t, int32_t>> squares) {
    for (auto [x, y] : squares) {
      auto rat = _model->spawnEnemyManually("mire_rat", 1, "a");
      if (!rat) throw vellum::core::Error("display-demo: no rat to cast on");
      // Spawning is ended first, then the rat is put on its square.
      rat->endSpawn();
      rat->setTeleportLocation(x, y, true);
    }
  };
  if (frame == 20) {
    if (auto options = com::corvanta::vexil::OmniData::OMNI->options)
      options->set("access.flashing", "true");
    rats({{6, 5}, {8, 3}, {10, 6}});
  }
  // The zap may have felled them: the global spell needs an enemy on the field.
  if (frame == 85) rats({{7, 5}});
  auto count = [this](const char* name) {
    // Null entries are passed over; the rest are matched by name.
    return std::count_if(_battlefield->_spells.begin(), _battlefield->_spells.end(),
                         [&](const auto& u) { return u && u->name == name; });
  };
  if (frame == 30) {
    auto hero = _battlefield->getDefender(getMcguffin());
    auto exalt = getSpellByName("exalt", false, nullptr, 1);
    if (!hero || !exalt || !castSpellZap(exalt, hero, nullptr, false))
      throw vellum::core::Error("display-demo: the zap was not cast");
    // Counted in the frame of the cast, before the battle's own update can change the list.
    std::printf("zap %d\n", int(count("exalt")));
  }
  if (frame == 90) {
    auto global = getSpellByName("global", false, nullptr, 1);
    if (!global || !castSpellGlobal(global, nullptr, kite::math::KtPoint::get(6, 5), false))
      throw vellum::core::Error("display-demo: the global spell was not cast");
    size_t tiles = 0;
    // Adds up the tiles of every spell on the field that has them, whatever its name.
    for (const auto& u : _battlefield->_spells)
      if (u && u->tiles) tiles += u->tiles->_grpSprites->get_members()->size();
    std::printf("sweep %zu\n", tiles);
  }
  std::fflush(stdout);
}

}  // namespace displayDemo

// The base named here is the parent scene, although update calls the class above it.
VELLUM_DEFINE_CLASS(displayDemo::BattleSpellsState, "displayDemo.BattleSpellsState",
                    displayDemo::BattleScreenState) {
  c.constructor();
}
