#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Random.h"
#include "vellum/core/Trace.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILState.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Init.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil::test {

// A battle model that counts its fixed steps.
class CountingModel : public BattleModel {
 public:
  int32_t steps = 0;
  // Keeps the battle from ending (no victory, the protected hero never struck), so a pacing
  // test can run longer than the sample battle lasts.
  bool holdEnd = false;
  void doUpdate(double dt) override {
    ++steps;
    BattleModel::doUpdate(dt);
  }
  void checkVictory() override {
    if (!holdEnd) BattleModel::checkVictory();
  }
  void hitMcguffin(const vellum::core::Ref<EnemySprite>& enemy) override {
    if (!holdEnd) BattleModel::hitMcguffin(enemy);
  }
};

// The battle screen with a step-counting model.
class CountingBattle : public State_Battle {
 public:
  vellum::core::Ref<BattleModel> makeModel() override {
    return vellum::core::make<CountingModel>(_pearlId, _difficulty, self<State_Battle>(),
                                             _battlefield);
  }
  vellum::core::Ref<CountingModel> counter() { return vellum::core::cast<CountingModel>(_model); }
};

// A running game (800 × 600 unless a test sets another size, fake clock) over the game's
// sample data from the source tree, the sample party (the keeper protected, Brannoc and two
// archers), and battle screens opened through the engine's switch over the sample map. A test may put its own layout (or any
// asset) in front of the source tree's with `addText`.
class BattleScreenFixture : public kite::testing::GameFixture {
 protected:
  template <typename T>
  using Ref = vellum::core::Ref<T>;

  void SetUp() override {
    GameFixture::SetUp();
    savedOmni = OmniData::OMNI;
    // No music here: a sound manager another test left behind is not this game's.
    savedSound = SoundManager::GAME;
    SoundManager::GAME = nullptr;
    savedLibrary = loom::Assets::getLibrary("default");
    library = vellum::core::make<loom::AssetLibrary>();
    library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
    init = DataCheck::startUp(library);
    hub = init->_omni;
    OmniData::OMNI = hub;
    // The sample map's start tutorial would hold every battle here; its own tests show it.
    showTutorials("never");
    if (!hub->factory_defender) hub->factory_defender = vellum::core::make<Factory_Defender>();
    if (!hub->factory_enemy) hub->factory_enemy = vellum::core::make<Factory_Enemy>();
    party = vellum::core::make<PartyData>();
    hub->party_data = party;
    keeper = vellum::core::make<Character>("mcguffin", "keeper", "Wren");
    ox = vellum::core::make<Character>("berserker", "ox", "Brannoc");
    bow1 = vellum::core::make<Character>("archer", "bow1", "Ysolde");
    bow2 = vellum::core::make<Character>("archer", "bow2", "Maren");
    for (const auto& c : {keeper, ox, bow1, bow2}) party->addCharacter(c);
    trace = vellum::core::Trace::get();
    vellum::core::Trace::set([this](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
      traces.push_back(v.as<std::string>());
    });
    stage->setStageSize(stageWidth, stageHeight);
    start();
    frame(0);
  }

  void TearDown() override {
    // The last screen is destroyed as a switch destroys it: the screen, its battlefield and
    // its model hold each other until then.
    if (game) {
      kite::KtG::switchState(vellum::core::make<kite::KtState>());
      frame(17);
    }
    GameFixture::TearDown();
    if (pinnedSeed) {
      vellum::core::Random::setSource(nullptr);
      kite::KtG::random->set_currentSeed(*pinnedSeed);
      pinnedSeed.reset();
    }
    vellum::core::Trace::set(trace);
    OmniData::OMNI = savedOmni;
    SoundManager::GAME = savedSound;
    if (savedLibrary)
      loom::Assets::registerLibrary("default", savedLibrary);
    else
      loom::Assets::unregisterLibrary("default");
  }

  // The map's twinkles and the battle draw from these: the same pictures in any test order.
  // TearDown puts the engine's seed back and the fraction source away.
  void pinRandomSources() {
    if (!pinnedSeed) pinnedSeed = kite::KtG::random->get_currentSeed();
    kite::KtG::random->set_currentSeed(12345);
    vellum::core::Random::setSource([n = uint32_t{1}]() mutable {
      n = n * 1103515245u + 12345u;
      return (n >> 8) / 16777216.0;
    });
  }

  void showTutorials(const std::string& how) {
    if (!hub->options) return;
    hub->options->set("gameplay.show_tutorials", vellum::core::Dynamic(how));
    hub->options->set("gameplay.show_dialogue", vellum::core::Dynamic(how));
  }

  void addText(const std::string& id, const std::string& text) {
    library->entries[id] = {"TEXT", std::vector<uint8_t>(text.begin(), text.end()), ""};
  }

  // The screen made current by the engine's switch (its set-up runs in that step).
  template <typename S = CountingBattle>
  Ref<S> openBattle(const std::string& map = "harrow_ford", const std::string& difficulty = "easy",
                    bool bonus = false) {
    auto s = vellum::core::make<S>(map, difficulty, bonus);
    kite::KtG::switchState(s);
    frame(17);
    return s;
  }

  // One screen frame of exactly 1/60 s, outside the engine's clock.
  static void tick(State_Battle& s) {
    kite::KtG::elapsed = 1.0 / 60;
    s.update(1.0 / 60);
  }

  void step(int32_t n = 1) {
    for (int32_t i = 0; i < n; ++i) frame(17);
  }

  // The window the game starts in; a test of another size sets it before SetUp.
  int32_t stageWidth = 800, stageHeight = 600;
  Ref<loom::AssetLibrary> library;
  Ref<loom::AssetLibrary> savedLibrary;
  Ref<OmniData> savedOmni;
  Ref<SoundManager> savedSound;
  Ref<State_Init> init;
  Ref<OmniData> hub;
  Ref<PartyData> party;
  Ref<Character> keeper, ox, bow1, bow2;
  std::vector<std::string> traces;
  vellum::core::Trace::Function trace;
  std::optional<int32_t> pinnedSeed;
};

}  // namespace com::corvanta::vexil::test
