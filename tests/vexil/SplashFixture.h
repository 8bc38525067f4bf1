#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/OptionsTestUtil.h"
#include "vexil/app/VEXILState.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/effects/SplashEffect.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/StructStringNumPair.h"

namespace com::corvanta::vexil::test {

// A battle over the sample map's picture (20 x 12 squares) with the effect factory, the options
// "video.graphics.particles" 1 and "video.graphics.highlight_aoe" on, and a seeded generator.
class SplashFixture : public BattleModelFixture {
 protected:
  template <typename T>
  using Ref = vellum::core::Ref<T>;

  void SetUp() override {
    BattleModelFixture::SetUp();
    hub->factory_effect = vellum::core::make<Factory_Effect>(hub.get());
    hub->options = testing::optionsOf(
        {{"video.graphics.particles", "1"}, {"video.graphics.highlight_aoe", "true"}});
    writeMap("", easyWaves());
    m = battle("test_map", "easy");
    kite::KtG::random->set_initialSeed(11);
    // The particles animate on the game's frame time.
    GameClock::elapsed = 1.0 / 60;
  }
  void TearDown() override {
    GameClock::elapsed = 0;
    BattleModelFixture::TearDown();
  }

  // An effect list of (text, number) entries.
  static std::shared_ptr<SplashEffect::Effects> fx(
      std::initializer_list<std::pair<const char*, double>> entries) {
    auto list = std::make_shared<SplashEffect::Effects>();
    for (const auto& [s, n] : entries)
      list->push_back(vellum::core::make<StructStringNumPair>(std::string(s), n));
    return list;
  }
  static std::shared_ptr<SplashEffect::Targets> none() {
    return std::make_shared<SplashEffect::Targets>();
  }
  Ref<ProjectileSprite> shot(const Ref<CreatureSprite>& owner = nullptr) {
    auto p = vellum::core::make<ProjectileSprite>();
    p->owner = owner;
    return p;
  }
  // Runs the model's splash step until the group is empty, at most `steps` times; the steps run.
  int runSplashes(int steps = 600) {
    int n = 0;
    while (n < steps && m->_splashEffects->countLiving() > 0) {
      m->updateSplash(1.0 / 60);
      ++n;
    }
    return n;
  }

  Ref<BattleModel> m;
};

}  // namespace com::corvanta::vexil::test
