#include "kite/KtG.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/util/UU.h"
#include "vellum/core/Error.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;
using vellum::core::make;

namespace {

double number(const vellum::core::Ref<vellum::core::DynamicMap>& map, const std::string& key) {
  if (!map || !map->exists(key)) return 0;
  const Dynamic v = map->get(key);
  return v.isNumber() ? v.as<double>() : 0;
}

}  // namespace

void UU::loadGame(int32_t slot, bool realGame, bool plus, const Dynamic& settings) {
  OmniData* hub = Main::OMNI.get();
  if (!hub) throw vellum::core::Error("a game needs the data hub to load into");
  Main::activeSaveSlot = slot;
  hub->PLAY_PLUS = plus;
  Main::time_since_loaded = 0;
  if (hub->battleLayout) hub->battleLayout->clear();
  // No slot is read yet, so every slot holds no game: a new one starts.
  hub->gameProgress_normal = make<GameProgress>();
  hub->gameProgress_plus = make<GameProgress>();
  hub->bonusProgress = make<BonusProgress>();
  hub->bonusProgress_plus = make<BonusProgress>(true);
  hub->journalProgress_normal = make<JournalProgress>();
  hub->journalProgress_plus = make<JournalProgress>();
  hub->battleLayout = nullptr;
  hub->bonusProgress->synchBonusData();
  hub->bonusProgress_plus->synchBonusData();
  hub->party_data = make<PartyData>(vellum::core::Callable<void()>(), nullptr, !realGame);
  if (settings.kind() == Dynamic::Kind::Map) {
    auto map = settings.asMap();
    auto& party = *hub->party_data;
    party.xpMult = number(map, "xpMult");
    party.goldMult = number(map, "goldMult");
    party.failPenalty = number(map, "failPenalty");
    party.heroMode = map->exists("heroMode") && map->get("heroMode").kind() == Dynamic::Kind::Bool &&
                     map->get("heroMode").as<bool>();
  }
  kite::KtG::switchState(make<State_Transition>());
}

}  // namespace com::corvanta::vexil
