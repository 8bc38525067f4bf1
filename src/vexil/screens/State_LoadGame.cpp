/*
 * Two separate paths meet here. The screen path carries a hand-over record from init to create,
 * which fills the session and queues the bakes, and then to _onFinish, which calls the record's
 * callback. The inherited task list drives the frames in between. The static loadGame path needs
 * no screen instance: it reads a slot, replaces the progress records and party on the shared
 * OmniData::OMNI, then switches state. Both work through globals (the session, the hub, the
 * transition skips), so the order of the writes matters.
 */
#include "vexil/screens/State_LoadGame.h"

#include "kite/KtG.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/util/KeptFiles.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::addons::transition::KtTransitionableState;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;

namespace {

// Gives -1 for a record that is no map and for a field that is not a number, so a caller cannot
// tell those from a stored -1.
int32_t intField(const Dynamic& record, const char* name) {
  if (record.kind() != Dynamic::Kind::Map) return -1;
  const Dynamic v = record.asMap()->get(name);
  if (v.kind() == Dynamic::Kind::Int) return v.asInt();
  return v.isNumber() ? vellum::core::Num::toInt(v.asFloat()) : -1;
}

// A null map, an absent key and a value of another kind all read as 0.
double settingNumber(const vellum::core::Ref<vellum::core::DynamicMap>& map,
                     const std::string& key) {
  if (!map || !map->exists(key)) return 0;
  const Dynamic v = map->get(key);
  return v.isNumber() ? v.as<double>() : 0;
}

}  // namespace

Dynamic State_LoadGame::handOver(int32_t squareHeight, int32_t widthInSquares,
                                 int32_t heightInSquares, vellum::core::Callable<void()> callback) {
  auto record = Dynamic::map();
  record->set("squareHeight", squareHeight);
  record->set("widthInSquares", widthInSquares);
  record->set("heightInSquares", heightInSquares);
  // Boxed so a Dynamic can carry it; _onFinish unboxes the same Callable<void()> type, and the two
  // must change together.
  record->set("callback", vellum::core::box(std::move(callback)));
  return Dynamic(record);
}

void State_LoadGame::init(const Dynamic& loadData) {
  _loadData = loadData;
  State_Initializer::init();
}

void State_LoadGame::create() {
  _xml_id = std::string("ui/state_loadgame");
  if (!GameSessionData::SESSION) GameSessionData::SESSION = make<GameSessionData>();
  _session = GameSessionData::SESSION;
  const bool hd = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  _session->spriteModeIsHD = hd;
  // squareHeight alone decides for all three fields: when it is present and not -1, the width and
  // height are written as they come, even as -1.
  if (_loadData.kind() == Dynamic::Kind::Map && intField(_loadData, "squareHeight") != -1) {
    _session->squareHeight = intField(_loadData, "squareHeight");
    _session->widthInSquares = intField(_loadData, "widthInSquares");
    _session->heightInSquares = intField(_loadData, "heightInSquares");
  }
  // Both lists start empty, so a second create does not queue the bakes twice. Outside the HD
  // style they stay empty, and tasksDone holds at once (0 >= 0).
  _task_functions.clear();
  _task_params = std::make_shared<std::vector<Dynamic>>();
  if (hd) _addGraphicTasks(_task_functions, *_task_params);
  State_Initializer::create();
}

// Pushes one entry to each list per class, which keeps them in step: with three classes, task 2
// gets element 2, the third class.
void State_LoadGame::_addGraphicTasks(std::vector<Task>& tasks, std::vector<Dynamic>& params) {
  if (!OmniData::OMNI || !OmniData::OMNI->list_classes) return;
  for (const auto& c : *OmniData::OMNI->list_classes) {
    tasks.push_back(Task::bind(this, &State_LoadGame::_bakeGraphic));
    params.push_back(Dynamic(vellum::core::Ref<vellum::core::Object>(c)));
  }
}

// Answers true on every path that returns, so a class whose art failed is not tried again on the
// next frame.
bool State_LoadGame::_bakeGraphic(const Dynamic& param) {
  auto cls = param.kind() == Dynamic::Kind::Object
                 ? vellum::core::cast<CharacterClass>(param.asObject())
                 : nullptr;
  if (cls && OmniData::OMNI && OmniData::OMNI->factory_defender) {
    // A stand-in hero of the class: the factory keeps the art it builds in the session.
    try {
      auto hero = make<Character>(cls->id, "bob", "Bob", 0.0, 0, nullptr, false, "male");
      OmniData::OMNI->factory_defender->getIconForBattleGraphic(hero, nullptr, true, false,
                                                                _session->squareHeight);
    } catch (const std::exception& e) {
      vellum::core::Trace::trace(Dynamic("the battle art of \"" + cls->id + "\": " + e.what()));
    }
  }
  // Recorded after each task, including one whose bake was skipped or threw a standard exception.
  _session->resolution = std::make_shared<vellum::geom::Point>(
      vellum::geom::Point{static_cast<double>(KtG::width), static_cast<double>(KtG::height)});
  _session->fullscreen = KtG::get_fullscreen();
  return true;
}

void State_LoadGame::_onFinish() {
  if (_loadData.kind() != Dynamic::Kind::Map) return;
  auto callback = vellum::core::unbox<vellum::core::Callable<void()>>(_loadData.asMap()->get("callback"));
  if (!callback || !*callback) return;
  // Cleared before the call, so a skip the callback sets for its own switch is not wiped.
  KtTransitionableState::skipNextTransOut = false;
  KtTransitionableState::skipNextTransIn = false;
  // A copy: the callback may replace this screen's hand-over.
  auto call = *callback;
  call();
}

void State_LoadGame::loadGame(int32_t slot, bool realGame, bool plus, const Dynamic& settings) {
  OmniData* hub = OmniData::OMNI.get();
  if (!hub) throw vellum::core::Error("a game needs the data hub to load into");
  // Read whole before anything changes: a reader's error leaves the game in play as it was.
  std::string why;
  // This read and the move below can throw, so they stay ahead of the first write to Main or the
  // hub.
  const SaveLoad::SaveObjects objects = SaveLoad::readSlot(slot, std::string(), why);
  // A player's file that reads as no save is moved aside now, before the new game saves over
  // it; one that cannot be moved stops the load here.
  if (!why.empty()) KeptFiles::keepUnreadable(Main::slotFile(std::to_string(slot)), why);

  Main::activeSaveSlot = slot;
  hub->PLAY_PLUS = plus;
  Main::resetTimeSinceLoaded();
  // Clears the outgoing layout while the hub still points to it; the pointer is replaced further
  // down.
  if (hub->battleLayout) hub->battleLayout->clear();
  // The first object decides for the whole list: if it is no PartySaveData, the other seven are
  // ignored and each record starts as null.
  const auto party = cast<PartySaveData>(objects[0]);
  hub->gameProgress_normal = party ? cast<GameProgress>(objects[1]) : nullptr;
  hub->bonusProgress = party ? cast<BonusProgress>(objects[2]) : nullptr;
  hub->journalProgress_normal = party ? cast<JournalProgress>(objects[3]) : nullptr;
  hub->gameProgress_plus = party ? cast<GameProgress>(objects[4]) : nullptr;
  hub->bonusProgress_plus = party ? cast<BonusProgress>(objects[5]) : nullptr;
  hub->journalProgress_plus = party ? cast<JournalProgress>(objects[6]) : nullptr;
  hub->battleLayout = party ? cast<BattleLayout>(objects[7]) : nullptr;
  // Without normal progress the plus records are made anew as well, even if the save held some.
  // The normal bonus and journal records from the save are kept.
  if (!hub->gameProgress_normal) {
    hub->gameProgress_normal = make<GameProgress>();
    hub->gameProgress_plus = make<GameProgress>();
    hub->bonusProgress_plus = make<BonusProgress>(true);
    hub->journalProgress_plus = make<JournalProgress>();
  }
  // Fills single gaps: a save with a party and normal progress but no plus journal gets just that
  // journal fresh and keeps the rest.
  if (!hub->bonusProgress) hub->bonusProgress = make<BonusProgress>();
  if (!hub->journalProgress_normal) hub->journalProgress_normal = make<JournalProgress>();
  if (!hub->gameProgress_plus) hub->gameProgress_plus = make<GameProgress>();
  if (!hub->bonusProgress_plus) hub->bonusProgress_plus = make<BonusProgress>(true);
  if (!hub->journalProgress_plus) hub->journalProgress_plus = make<JournalProgress>();
  // The read put the hub's earned flags back as they were: they follow the new records now.
  hub->bonusProgress->synchBonusData();
  // Needs the fills above, which leave neither bonus record null.
  hub->bonusProgress_plus->synchBonusData();
  // realGame counts only for a new party: a slot that holds one passes false here even when
  // realGame is false.
  hub->party_data = party ? make<PartyData>(vellum::core::Callable<void()>(), party, false)
                          : make<PartyData>(vellum::core::Callable<void()>(), nullptr, !realGame);
  // Applies to a loaded party too. A map overwrites all four values, so one with just xpMult sets
  // goldMult and failPenalty to 0; settings of another kind leave the party's values alone.
  if (settings.kind() == Dynamic::Kind::Map) {
    auto map = settings.asMap();
    auto& live = *hub->party_data;
    live.xpMult = settingNumber(map, "xpMult");
    live.goldMult = settingNumber(map, "goldMult");
    live.failPenalty = settingNumber(map, "failPenalty");
    // Only a real Bool counts: a number 1 under this key gives false.
    live.heroMode = map->exists("heroMode") && map->get("heroMode").kind() == Dynamic::Kind::Bool &&
                    map->get("heroMode").as<bool>();
  }
  // Comes last, so the new screen is made when the hub already holds the new records and party.
  kite::KtG::switchState(make<State_Transition>());
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_LoadGame, "com.corvanta.vexil.State_LoadGame",
                    com::corvanta::vexil::State_Initializer) {
  c.constructor();
}
