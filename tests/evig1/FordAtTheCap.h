#pragma once

// The campaign's slot 1 after the ford's battle was won at easy from a new game, its inventory
// then filled to the cap (4,096 items, one the axe the berserker wears, one the keeper's charm)
// with 5,000 gold: the slot on which every way into the inventory is refused.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <regex>
#include <string>

#include "GameDriveRun.h"
#include "vellum/core/DurableFile.h"

namespace fordAtTheCap {

// The road from a fresh user folder to the world map after the ford's win and its rewards.
inline const char* const FORD_WON =
    "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves "
    "--until State_SaveMenu --click slot_1/btn_new --click btn_default --until State_YouGot "
    "--click btn_continue --until State_Overworld"
    " --click btn_battle --frames 30 --click btn_begin --until State_Battle"
    " --dismiss Popup_Tutorial btn_next --frames 600 --call instaVictory --until State_Party"
    " --click continue --until State_YouGot --click btn_continue --until State_Overworld";

inline std::filesystem::path slotOf(const std::filesystem::path& home) {
  return home / "data/Corvanta/EmberVigil/saves/SAVE_SLOT_1.evg";
}

// Drives the road in `home` and fills the slot it saved; call through ASSERT_NO_FATAL_FAILURE.
inline void make(const std::filesystem::path& home) {
  const gameDriveRun::DriveRun first = gameDriveRun::drive(FORD_WON, home);
  ASSERT_TRUE(WIFEXITED(first.status));
  ASSERT_EQ(WEXITSTATUS(first.status), 0) << first.out << first.err;
  // What the slot holds already (the keeper's charm) stays; swords fill it up to the cap.
  const std::string before = gameDriveRun::slurp(slotOf(home));
  std::smatch inventory;
  ASSERT_TRUE(std::regex_search(
      before, inventory,
      std::regex(R"re(<inventory gold="[0-9]+"([^/>]*)(/>|>([^]*?)</inventory>))re")))
      << "the slot has no inventory";
  const std::string own = inventory[3].str();
  int held = 0;
  for (size_t at = own.find("<item "); at != std::string::npos; at = own.find("<item ", at + 1))
    ++held;
  std::string items = own + R"(<item _class="weapon" type="axe" level="1" owner="berserker_ox"/>)";
  for (int i = held + 1; i < 4096; ++i) items += R"(<item _class="weapon" type="sword" level="2"/>)";
  const std::string kept = before.substr(0, inventory.position(0)) + "<inventory gold=\"5000\"" +
                           inventory[1].str() + ">" + items + "</inventory>" +
                           before.substr(inventory.position(0) + inventory.length(0));
  ASSERT_NE(kept.find("berserker_ox"), std::string::npos) << "the slot's inventory was empty";
  vellum::core::DurableFile::write(slotOf(home).string(), kept);
}

}  // namespace fordAtTheCap
