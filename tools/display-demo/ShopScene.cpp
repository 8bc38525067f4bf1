/*
 * Stocks a town and a party in code so that the base town screen has goods to sell, upgrade and
 * buy back. create() works from the bottom up: the hub, then the item catalogue, then the party
 * that owns items, then the town that lists them, and last the base create() over all of it.
 * getEvent() writes each event but "finish_load" as a line before the base handles it.
 */
#include "ShopScene.h"

#include <memory>
#include <vector>

#include "loom/Assets.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemDef.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"
#include "vexil/tutorials/TownEntry.h"

namespace displayDemo {

namespace vx = com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

// The id has to match the one given to the town in create().
void ShopSceneState::init() { State_Town::init("mill"); }

void ShopSceneState::create() {
  loom::Assets::initialize();
  auto start = vx::DataCheck::startUp(loom::Assets::getLibrary("default"));
  vx::OmniData::OMNI = start->_omni;
  auto& hub = *vx::OmniData::OMNI;
  // Made only if the start-up left none, and before the characters below are created.
  if (!hub.factory_defender) hub.factory_defender = make<vx::Factory_Defender>();
  // The sample catalogue has no axes; the scene brings three of its own (no icons).
  auto index = Ref<vx::ItemIndex>(hub.itemIndex);
  // The "axe" type is defined before the items that refer to it. Its one stat is "attack".
  index->addDef(make<vx::ItemDef>(vx::enums::ItemClass::Weapon, "axe",
                                  std::make_shared<vx::ItemDef::Stats>(std::vector<std::string>{"attack"})));
  const char* names[] = {"Hand Axe", "Broad Axe", "War Axe"};
  // The level drives the numbers: level 1 gets 2.0 and 20, level 2 gets 4.0 and 40, level 3 gets
  // 6.0 and 60. The names array counts from 0, hence level - 1.
  for (int32_t level = 1; level <= 3; ++level)
    index->addItem(make<vx::Item>(names[level - 1], "A woodsman's tool, sharpened.",
                                  vx::enums::ItemClass::Weapon, "axe", 2.0 * level, 20 * level,
                                  level, ""));
  auto party = make<vx::PartyData>();
  hub.party_data = party;
  party->addCharacter(make<vx::Character>("mcguffin", "", "maren", 0.0, 6, nullptr, true));
  party->addCharacter(make<vx::Character>("berserker", "brak", "brak", 0.0, 4, nullptr));
  party->gold = 200;
  for (int i = 0; i < 3; ++i)
    party->_inventory->addItem(make<vx::InventoryEntry>(vx::enums::ItemClass::NonEquip, "herb", 1));
  // This helm is level 1, so the upgrade list below, which starts at 2, has something to work on.
  party->_inventory->addItem(make<vx::InventoryEntry>(vx::enums::ItemClass::Armor, "helm", 1));

  auto town = make<vx::TownEntry>();
  town->id = "mill";
  // The three levels are the ones added to the catalogue above; a level offered here needs an item
  // there.
  vx::TownEntry::addTo(town->list_items, "weapon", "axe", "1,2,3");
  vx::TownEntry::addTo(town->list_items, "armor", "helm", "1,2");
  vx::TownEntry::addTo(town->list_upgrades, "armor", "helm", "2,3");
  vx::TownEntry::addTo(town->list_items, "accessory", "ring", "1,2,3");
  // A fresh list replaces the one in the hub, so this town is its only entry.
  hub.list_towns = std::make_shared<std::vector<Ref<vellum::core::Object>>>();
  hub.list_towns->push_back(town);
  State_Town::create();
}

void ShopSceneState::getEvent(const std::string& name, const Sender& sender,
                              const vellum::core::Dynamic& data, const Params& params) {
  if (onEvent && name != "finish_load") {
    const std::string who = sender ? sender->get_name().value_or("-") : "-";
    // Null is tested first and written as "-"; other data is written in its general text form,
    // whatever its type.
    const std::string what = data.isNull() ? "-" : data.toString();
    std::string list;
    // Parameters are joined with commas, so "axe" and 2 become "axe,2". A null list and an empty
    // one both end up as "-".
    if (params)
      for (const auto& p : *params) list += (list.empty() ? "" : ",") + p.toString();
    onEvent("event " + name + " " + who + " " + what + " " + (list.empty() ? "-" : list));
  }
  // Runs for "finish_load" too, and whether or not anyone listens.
  State_Town::getEvent(name, sender, data, params);
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::ShopSceneState, "displayDemo.ShopSceneState",
                    com::corvanta::vexil::State_Town) {
  c.constructor();
}
