#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/JsonReader.h"
#include "vellum/core/Trace.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/ItemSpecial.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/Spell.h"

namespace com::corvanta::vexil::testing {

using vellum::core::make;
using vellum::core::Ref;
using Json = DynamicHelper::Json;

inline Json json(const std::string& text) {
  return vellum::core::JsonReader::parse(text, 32);
}

// The one ability of an envelope holding the object.
inline Ref<SpecialAbility> one(const std::string& object) {
  auto special = ItemSpecial::fromJSON(json("{\"values\":[" + object + "]}"));
  if (!special->abilities || special->abilities->size() != 1) return nullptr;
  return special->abilities->front();
}

// Records every flavour put on it, in order.
template <typename Base>
class Recording : public Base {
 public:
  std::vector<Ref<CreatureAttackFlavor>> got;
  double applyFlavor(const Ref<CreatureAttackFlavor>& flavor, double damage) override {
    got.push_back(flavor);
    return damage;
  }
};
using RecordingEnemy = Recording<EnemySprite>;
using RecordingDefender = Recording<DefenderSprite>;

// A hub with a party, the hero and base spells the tests set up; the trace output and the
// shared random generator are restored afterwards.
class BattleSpecialsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    OmniData::OMNI->party_data = make<PartyData>();
    OmniData::OMNI->list_base_spells = std::make_shared<std::vector<Ref<Spell>>>();
    hero = make<Character>();
    seed = kite::KtG::random->get_currentSeed();
    vellum::core::Trace::set(
        [this](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
          traced.push_back(v.as<std::string>());
        });
  }
  void TearDown() override {
    vellum::core::Trace::set(nullptr);
    kite::KtG::random->set_currentSeed(seed);
    OmniData::OMNI = saved;
  }

  // A base spell of the party at level `level` of `maxLevel`.
  Ref<Spell> addSpell(const std::string& id, double level, double maxLevel, double x = 0,
                      double y = 0, double z = 0, const std::string& cost = "10") {
    auto s = make<Spell>("zap", id, 1, cost, "", x, y, z, 0, "", vellum::core::Dynamic(), nullptr,
                         false, nullptr);
    s->level = level;
    s->max_level = maxLevel;
    OmniData::OMNI->list_base_spells->push_back(s);
    return s;
  }

  Ref<OmniData> saved;
  Ref<Character> hero;
  int32_t seed = 1;
  std::vector<std::string> traced;
};

}  // namespace com::corvanta::vexil::testing
