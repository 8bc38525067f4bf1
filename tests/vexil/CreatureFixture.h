#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/AssetFixture.h"
#include "kite/editors/EntityGraphicsTestUtil.h"
#include "kite/math/KtRandom.h"
#include "vellum/display/BitmapData.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/CreatureParams.h"
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/data/OmniData.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/CreatureStats.h"

namespace com::corvanta::vexil::testing {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// One damage number or word: its kind and amount.
struct Number {
  int32_t kind;
  double amount;
  bool operator==(const Number&) const = default;
};
inline void PrintTo(const Number& n, std::ostream* os) { *os << "(" << n.kind << ", " << n.amount << ")"; }

// Creatures of a 10 x 41 rat graphic (four idle frames), 200 hp and range 2, on a fresh hub; the
// id counter and the engine's generator are put back afterwards. `model` records every damage
// number the creatures made with it send.
class CreatureFixture : public kite::addons::ui::testing::AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    addImage("assets/gfx/rat/body.png", make<BitmapData>(40, 41, true, 0xFF806040u));
    savedHub = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    savedCount = CreatureSprite::ID_COUNT;
    seed = kite::KtG::random->get_currentSeed();
  }
  void TearDown() override {
    for (const auto& c : made) c->destroy();
    made.clear();
    CreatureSprite::ID_COUNT = savedCount;
    OmniData::OMNI = savedHub;
    kite::KtG::random->set_currentSeed(seed);
    AssetFixture::TearDown();
  }
  // Four frames of 10 x 41.
  static Ref<kite::editors::EntityGraphics> rat() {
    return kite::editors::testing::readGraphics(R"(<graphic name="rat"><skin name="brown"
        path="rat" asset_src="body" width="10" height="41"/>
        <anim name="idle_naked" framerate="10" looped="true"><frame range="0-3"/></anim>
        </graphic>)");
  }
  static Ref<CreatureParams> params(std::vector<std::string> types = {"vermin"}) {
    auto p = make<CreatureParams>();
    p->graphics = rat();
    p->stats = make<CreatureStats>();
    p->stats->hp = 200;
    p->stats->range = 2;
    p->list_types = std::make_shared<std::vector<std::string>>(std::move(types));
    return p;
  }
  template <typename T = CreatureSprite>
  Ref<T> creature(const Ref<CreatureParams>& p = params()) {
    auto c = make<T>();
    made.push_back(c);
    c->setupCreature(p);
    return c;
  }
  static Ref<CreatureStats> stats(const Ref<CreatureSprite>& c) { return c->cStats; }
  static Ref<CreatureAttackFlavor> flavor(const std::string& name) {
    return make<CreatureAttackFlavor>(name);
  }

  Ref<OmniData> savedHub;
  // A creature of the battle model, which records its numbers in `numbers`.
  template <typename T = CreatureSprite>
  Ref<T> fighter(const Ref<CreatureParams>& p = params()) {
    if (!model) {
      // Only its damage signal: the rest of a model needs a battlefield.
      model = std::make_shared<BattleModel>();
      model->signalDamage = make<BattleModel::DamageSignal>();
      model->signalUI = make<BattleModel::UISignal>();
      model->signalUI->add(BattleModel::UISignal::Listener(
          [this](std::string name, vellum::core::Dynamic) { events.push_back(name); }));
      model->signalDamage->add(BattleModel::DamageSignal::Listener(
          [this](int32_t kind, double amount, Ref<CreatureSprite>) {
            numbers.push_back({kind, amount});
          }));
    }
    auto c = make<T>(0.0, 0.0, nullptr, model);
    made.push_back(c);
    c->setupCreature(p);
    return c;
  }

  Ref<BattleModel> model;
  // Destroyed after the test: a set-up creature and its zone hold each other.
  std::vector<Ref<CreatureSprite>> made;
  std::vector<Number> numbers;
  std::vector<std::string> events;
  int32_t savedCount = 0;
  int32_t seed = 0;
};

}  // namespace com::corvanta::vexil::testing
