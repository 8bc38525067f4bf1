#include "BattleScreenScene.h"

#include <cstdio>

#include "ScriptedKeys.h"
#include "ScriptedMouse.h"

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/screens/DataCheck.h"

#include "kite/addons/ui/IKtUIWidget.h"
#include "vexil/screens/State_Init.h"
#include "vexil/data/OptionsData.h"

namespace displayDemo {

namespace vx = com::corvanta::vexil;
using vellum::core::make;

void BattleScreenState::init() { State_Battle::init(MAP_ID, "easy"); }

void BattleScreenState::create() {
  kite::KtG::random->set_initialSeed(SEED);
  loom::Assets::initialize();
  auto start = vx::DataCheck::startUp(loom::Assets::getLibrary("default"));
  auto hub = start->_omni;
  vx::OmniData::OMNI = hub;
  // The factories are made with the game, not by the start-up tasks.
  if (!hub->factory_defender) hub->factory_defender = make<vx::Factory_Defender>();
  if (!hub->factory_enemy) hub->factory_enemy = make<vx::Factory_Enemy>();
  if (!hub->factory_effect) hub->factory_effect = make<vx::Factory_Effect>(hub.get());
  auto party = make<vx::PartyData>();
  hub->party_data = party;
  auto keeper = make<vx::Character>("mcguffin", "keeper", "Wren");
  auto ox = make<vx::Character>("berserker", "ox", "Brannoc");
  auto bow1 = make<vx::Character>("archer", "bow1", "Ysolde");
  auto bow2 = make<vx::Character>("archer", "bow2", "Maren");
  for (const auto& c : {keeper, ox, bow1, bow2}) party->addCharacter(c);
  // The keeper knows three of the four spells: the hero panel shows three and one greyed.
  keeper->skillLevels->attacks = {1, 1, 1, 0};
  // The scenes picture the battle itself: the map's start tutorial would cover it and hold it.
  if (hub->options) {
    hub->options->set("gameplay.show_tutorials", "never");
    hub->options->set("gameplay.show_dialogue", "never");
  }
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
  // The first spell aimed by its hot key ("spell" 0, the key "one"), through the hero panel's
  // forced click: the pointer is its cursor picture.
  onHotKey("spell", 0, 2);
  if (!_battlefield->_selectedSpell) throw vellum::core::Error("display-demo: the spell key aimed no spell");
}

void BattleScreenState::update(double elapsed) {
  script(++_frames);
  State_Battle::update(elapsed);
  // Each wave the bar counts as started, for the scene's test: the clicks send them early.
  if (_enemyWaveBar && _enemyWaveBar->wavesStarted != _wavesShown) {
    _wavesShown = _enemyWaveBar->wavesStarted;
    std::printf("wave %d started at frame %lld\n", _wavesShown, static_cast<long long>(_frames));
  }
}

void BattleScreenState::script(int64_t frame) {
  scriptSummonMenu(frame);
  scriptDefenderPanel(frame);
  scriptWaveBar(frame);
}

void BattleScreenState::scriptWaveBar(int64_t frame) {
  // Sends the next two waves early by the wave bar's next button at the top left; the pointer
  // then leaves for the map. The button waits while a wave still spawns (the first one's rats
  // come out until frame 469), so the second click comes after that.
  static const int64_t clicks[] = {90, 480};
  for (int64_t at : clicks) {
    if (frame == at) pushMouse(SDL_MOUSEMOTION, 30, 8);
    if (frame == at + 4) pushMouse(SDL_MOUSEBUTTONDOWN, 30, 8);
    if (frame == at + 8) pushMouse(SDL_MOUSEBUTTONUP, 30, 8);
    if (frame == at + 12) pushMouse(SDL_MOUSEMOTION, 300, 200);
  }
}

void BattleScreenState::scriptSummonMenu(int64_t frame) {
  struct Click {
    int64_t frame;
    int x, y;
  };
  // The archers' tab (the second), then the second archer's button under it; the pointer
  // then rests there, so her card stays up.
  static const Click clicks[] = {{20, 680, 56}, {40, 680, 141}};
  for (const Click& c : clicks) {
    if (frame == c.frame) pushMouse(SDL_MOUSEMOTION, c.x, c.y);
    if (frame == c.frame + 4) pushMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
    if (frame == c.frame + 8) pushMouse(SDL_MOUSEBUTTONUP, c.x, c.y);
  }
}

void BattleScreenState::scriptDefenderPanel(int64_t frame) {
  // After the summoning menu's part (its pictures are taken at frame 120). The cycle key
  // twice: the keeper, then Brannoc; the panel stands where the summoning menu stood.
  for (int64_t at : {130, 136}) {
    if (frame == at) pushKey(SDL_KEYDOWN, SDLK_PERIOD, SDL_SCANCODE_PERIOD);
    if (frame == at + 2) pushKey(SDL_KEYUP, SDLK_PERIOD, SDL_SCANCODE_PERIOD);
  }
  // A purse for the boost, then "target_strong" and "boost" clicked.
  if (frame == 140) setPSI(maxPSI);
  struct Click {
    int64_t frame;
    int x, y;
  };
  static const Click clicks[] = {{150, 708, 152}, {170, 720, 216}};
  for (const Click& c : clicks) {
    if (frame == c.frame) pushMouse(SDL_MOUSEMOTION, c.x, c.y);
    if (frame == c.frame + 4) pushMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
    if (frame == c.frame + 8) pushMouse(SDL_MOUSEBUTTONUP, c.x, c.y);
  }
}

void BattleScreenState::getEvent(const std::string& name, const Sender& sender,
                                 const vellum::core::Dynamic& data, const Params& params) {
  auto text = [](const vellum::core::Dynamic& v) -> std::string {
    if (v.isNull()) return "null";
    if (v.isString()) return v.asString();
    if (v.kind() == vellum::core::Dynamic::Kind::Object) {
      auto object = static_cast<std::shared_ptr<vellum::core::Object>>(v.asObject());
      if (auto hero = std::dynamic_pointer_cast<vx::Character>(object)) return hero->get_handle();
      return "object";
    }
    return v.as<std::string>();
  };
  std::string line = "event " + name + " " +
                     (sender && sender->get_name() ? *sender->get_name() : std::string("-")) +
                     " " + text(data);
  std::string list;
  if (params)
    for (const auto& p : *params) list += (list.empty() ? "" : ",") + text(p);
  line += " " + (list.empty() ? std::string("-") : list);
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  State_Battle::getEvent(name, sender, data, params);
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::BattleScreenState, "displayDemo.BattleScreenState",
                    com::corvanta::vexil::State_Battle) {
  c.constructor();
}
