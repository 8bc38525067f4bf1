/*
 * Builds a sample party and a finished battle's rewards in code, then lets State_Party run as the
 * real screen over them. The hub OmniData::OMNI is the shared state: create() fills it before the
 * base create() runs. After that the class only listens, turning incoming events into text lines
 * for the static onEvent and passing each one on to the base, so an empty onEvent changes nothing
 * on the screen.
 */
#include "PartyScene.h"

#include <memory>
#include <vector>

#include "loom/Assets.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/data/ScenarioReward.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"
#include "vexil/ui/LevelUpGem.h"

namespace displayDemo {

namespace vx = com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

void PartySceneState::create() {
  loom::Assets::initialize();
  auto start = vx::DataCheck::startUp(loom::Assets::getLibrary("default"));
  vx::OmniData::OMNI = start->_omni;
  auto& hub = *vx::OmniData::OMNI;
  if (!hub.factory_defender) hub.factory_defender = make<vx::Factory_Defender>();
  auto party = make<vx::PartyData>();
  hub.party_data = party;
  // The cast keeps the bit pattern while making the value signed: 0xFFB04030 becomes -5226448,
  // with the alpha byte still in the top eight bits.
  auto colors = [](std::vector<uint32_t> c) {
    auto list = std::make_shared<std::vector<kite::util::KtColor>>();
    for (uint32_t v : c) list->push_back(kite::util::KtColor(static_cast<int32_t>(v)));
    return list;
  };
  auto keeper = make<vx::Character>("mcguffin", "", "maren", 0.0, 6, nullptr, true);
  party->addCharacter(keeper);
  keeper->skill_points = 2;
  auto brak = make<vx::Character>("berserker", "brak", "brak", 0.0, 4, colors({0xFFB04030}));
  party->addCharacter(brak);
  auto ayla = make<vx::Character>("archer", "ayla", "ayla", 0.0, 3, colors({0xFF3060B0}));
  party->addCharacter(ayla);
  // Level 1 comes twice, so the inventory is handed two separate but equal axe entries.
  for (int32_t level : {1, 2, 3, 1})
    party->_inventory->addItem(make<vx::InventoryEntry>(vx::enums::ItemClass::Weapon, "axe", level));
  // A won battle: its experience flows into the gems, its gold into the party.
  brak->set_onField(true);
  ayla->set_onField(true);
  auto rewards = std::make_shared<vx::RewardParameters::Rewards>();
  rewards->push_back(make<vx::ScenarioReward>(std::string("gold"), std::string("15"),
                                              std::string("easy"), false));
  _rewards = make<vx::RewardParameters>(std::string("harrow_ford"), std::string("easy"), true,
                                        false, 70.0, 40.0, rewards);
  _rewards->statusStr = "pass";
  // Set before the base create(), together with the party and _rewards, so all of it is in place
  // when the screen is built.
  setUIVariable("rewards", "true");
  State_Party::create();
}

void PartySceneState::setup() {
  State_Party::setup();
}

void PartySceneState::leavePartyScreen() {
  // Reported before the base acts, so "leave" comes ahead of anything the base call reports.
  if (onEvent) onEvent("leave");
  State_Party::leavePartyScreen();
}

void PartySceneState::getEvent(const std::string& name, const Sender& sender,
                               const vellum::core::Dynamic& data, const Params& params) {
  // "finish_load" is left out of the report but still reaches the base below.
  if (onEvent && name != "finish_load") {
    std::string who = sender ? sender->get_name().value_or("-") : "-";
    // A gem without a name would read "-", so it is recognised by its type. A null sender fails
    // the cast and stays "-".
    if (who == "-" && std::dynamic_pointer_cast<vx::LevelUpGem>(
                          static_cast<std::shared_ptr<kite::addons::ui::IKtUIWidget>>(sender)))
      who = "gem";
    std::string what = "-";
    // Strings and numbers are written as they are, a Character by its name, and other data as "-".
    // The null test comes first so that asObject() is not asked of a null value.
    if (data.isString() || data.isNumber())
      what = data.asString();
    else if (auto c = data.isNull() ? nullptr : vellum::core::cast<vx::Character>(data.asObject()))
      what = c->get_name();
    std::string list;
    if (params)
      for (const auto& p : *params) list += (list.empty() ? "" : ",") + p.asString();
    onEvent("event " + name + " " + who + " " + what + " " + (list.empty() ? "-" : list));
  }
  State_Party::getEvent(name, sender, data, params);
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::PartySceneState, "displayDemo.PartySceneState",
                    com::corvanta::vexil::State_Party) {
  c.constructor();
}
