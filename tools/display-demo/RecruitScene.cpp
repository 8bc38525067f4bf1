/*
 * Sets up a one-town game with two party members and opens the recruiting panel over the base town
 * screen. create() swaps the global random source for a fixed one and destroy() takes it away
 * again, so the two belong together. Events and state switches pass through here to the base,
 * leaving a text line with onEvent on the way.
 */
#include "RecruitScene.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "GameData.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "vellum/core/Random.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/tutorials/TownEntry.h"
#include "vexil/ui/UI_Recruit.h"

namespace displayDemo {

namespace vx = com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

void RecruitSceneState::init() { State_Town::init("demo_town"); }

void RecruitSceneState::create() {
  set_bgColor(0xFF1E2A38);
  // Comes before the hub is dereferenced below. The member holds the returned object until
  // destroy().
  _init = useGameData();
  // A fixed sequence of draws: the same culture, names and colours every run.
  auto next = std::make_shared<uint32_t>(12345);
  // The state sits behind a shared pointer, so copies of this function continue one sequence
  // rather than each starting again at 12345.
  vellum::core::Random::setSource([next]() {
    *next = *next * 1103515245u + 12345u;
    // Takes bits 8 to 23, so the result runs from 0 up to 65535/65536 and never reaches 1. The
    // first draw turns 12345 into 3554416254, whose bits give 56342, about 0.86.
    return static_cast<double>((*next >> 8) & 0xFFFF) / 65536.0;
  });
  auto& hub = *vx::OmniData::OMNI;
  if (!hub.factory_defender) hub.factory_defender = make<vx::Factory_Defender>();
  auto party = make<vx::PartyData>();
  hub.party_data = party;
  party->addCharacter(make<vx::Character>("mcguffin", "", "maren", 0.0, 6, nullptr, true));
  party->addCharacter(make<vx::Character>("berserker", "brak", "brak", 0.0, 4));
  party->gold = 500;
  auto town = make<vx::TownEntry>();
  // Must equal the id that init() gives the base.
  town->id = "demo_town";
  town->list_classes = std::make_shared<std::vector<std::string>>(
      std::vector<std::string>{"berserker", "archer"});
  hub.list_towns = std::make_shared<std::vector<Ref<vellum::core::Object>>>();
  hub.list_towns->push_back(town);
  State_Town::create();
  // Called only after the base create(), since it works on the finished town screen.
  onRecruit();
}

bool RecruitSceneState::switchTo(const Ref<kite::KtState>& nextState) {
  // The cast gives null for other kinds of state, so only a reward screen that carries a character
  // is reported. The switch itself is left to the base, whose answer is returned.
  if (auto reward = vellum::core::cast<vx::State_YouGot>(nextState); reward && reward->_char && onEvent)
    onEvent("hired " + reward->_char->get_name() + " " + reward->_char->get_charClass());
  return State_Town::switchTo(nextState);
}

void RecruitSceneState::getEvent(const std::string& name, const Sender& sender,
                                 const vellum::core::Dynamic& data, const Params& params) {
  if (onEvent && name != "finish_load") {
    const std::string who = sender ? sender->get_name().value_or("-") : "-";
    const std::string what = data.isNull() ? "-" : data.asString();
    std::string list;
    if (params)
      for (const auto& p : *params) list += (list.empty() ? "" : ",") + p.asString();
    // Empty fields become "-", which keeps the number of fields in the line the same.
    onEvent("event " + name + " " + who + " " + (what.empty() ? "-" : what) + " " +
            (list.empty() ? "-" : list));
  }
  State_Town::getEvent(name, sender, data, params);
}

void RecruitSceneState::destroy() {
  State_Town::destroy();
  // The source is global and would otherwise go on feeding the fixed sequence to whatever runs
  // next.
  vellum::core::Random::setSource(nullptr);
  _init = nullptr;
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::RecruitSceneState, "displayDemo.RecruitSceneState",
                    com::corvanta::vexil::State_Town) {
  c.constructor();
}
