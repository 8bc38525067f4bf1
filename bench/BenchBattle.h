#pragma once

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Object.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"

namespace bench {

// The game's data as start-up loads it from the library, with the battle factories and a party
// of the protected hero alone; the hub becomes OmniData::OMNI.
inline vellum::core::Ref<com::corvanta::vexil::PartyData> startBattleDataFrom(
    const vellum::core::Ref<loom::AssetLibrary>& library) {
  namespace vx = com::corvanta::vexil;
  using vellum::core::make;
  auto start = vx::DataCheck::startUp(library);
  auto hub = start->_omni;
  vx::OmniData::OMNI = hub;
  hub->factory_defender = make<vx::Factory_Defender>();
  hub->factory_enemy = make<vx::Factory_Enemy>();
  auto party = make<vx::PartyData>();
  hub->party_data = party;
  party->addCharacter(make<vx::Character>("mcguffin", "keeper", "Wren"));
  return party;
}

// The sample game's data from the program's library, seeded.
inline vellum::core::Ref<com::corvanta::vexil::PartyData> startBattleData(int32_t seed) {
  kite::KtG::random->set_initialSeed(seed);
  return startBattleDataFrom(loom::Assets::getLibrary("default"));
}

}  // namespace bench
