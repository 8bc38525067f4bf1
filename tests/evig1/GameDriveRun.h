#pragma once

// One run of the game driver from the source folder, for the tests that drive the program.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "TempFolder.h"
#include "ToolPaths.h"

namespace gameDriveRun {

// From the start through a new game of the default settings to the world map.
inline constexpr const char* TO_THE_MAP =
    "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves "
    "--until State_SaveMenu --click slot_1/btn_new --click btn_default --until State_YouGot "
    "--click btn_continue --until State_Overworld --frames 30";
// The same road in its legs, for a drive that stops between them (a notice read on the title).
inline constexpr const char* TO_THE_TITLE =
    "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title";
inline constexpr const char* FROM_THE_TITLE_TO_THE_MAP =
    " --click btn_saves --until State_SaveMenu --click slot_1/btn_new --click btn_default"
    " --until State_YouGot --click btn_continue --until State_Overworld";
// From the world map, the ford's preview and into its battle, its tutorial dismissed.
inline constexpr const char* INTO_THE_FORD =
    " --click btn_battle --frames 30 --click btn_begin --until State_Battle"
    " --dismiss Popup_Tutorial btn_next";
// The notice of a mod's file stood in for, read and closed.
inline constexpr const char* READ_THE_NOTICE = " --read Popup_Confirmation btn_affirm";

// The ford won, back on the map with the hero standing there.
inline const std::string TO_THE_MAP_AFTER_THE_FORD =
    std::string(TO_THE_MAP) + INTO_THE_FORD + " --frames 100 --call instaVictory --until State_Party --click"
    " continue --until State_YouGot --click btn_continue --until State_Overworld --frames 60";

// The ford won as the map's road wins it, up to its reward of 60 scrap.
inline const std::string TO_THE_REWARD =
    std::string(TO_THE_MAP) + INTO_THE_FORD + " --frames 100 --call instaVictory --until State_Party --click"
    " continue --until State_YouGot --frames 30";

// A new game with scrap to spend (the custom settings' scrap raised), the ford won, in the ford
// market's town.
inline std::string toTheTownWithScrap() {
  std::string road =
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click"
      " btn_saves --until State_SaveMenu --click slot_1/btn_new --frames 30 --click btn_custom"
      " --frames 30";
  for (int i = 0; i < 8; ++i) road += " --click gold:plus --frames 2";
  return road +
         " --click btn_affirm --until State_YouGot --click btn_continue --until State_Overworld"
         " --click btn_battle --frames 30 --click btn_begin --until State_Battle --dismiss"
         " Popup_Tutorial btn_next --frames 100 --call instaVictory --until State_Party --click"
         " continue --until State_YouGot --click btn_continue --until State_Overworld --pearl 2"
         " --click btn_town --frames 30 --click btn_begin --until State_Town --dismiss"
         " Popup_Tutorial btn_next --frames 10";
}

// The window sizes the keys' and the pad's hand is driven at: the design's own height and full
// screen's.
inline constexpr const char* HAND_SIZES[] = {"1280x720", "1920x1080"};

// The sizes every press is held at: the design's, the default window's and full screen's.
inline constexpr const char* PRESS_SIZES[] = {"800x600", "1280x720", "1920x1080"};

// From the start to the world map by a pad alone, from a settings file that chose the pad
// (PAD_CHOSEN): A takes the language, plays, makes a new game of the default settings and
// leaves the hero's screen.
inline constexpr const char* TO_THE_MAP_BY_PAD =
    "--until State_LoadGame --frames 30 --pad a --until State_Title --frames 60 --pad a --until"
    " State_SaveMenu --frames 30 --pad a --frames 60 --pad a --until State_YouGot --frames 60"
    " --pad a --until State_Overworld --frames 60";

// A mod of the first game made in the home's data folder (its settings written): its folder.
inline std::filesystem::path newMod(const std::filesystem::path& home, const std::string& id) {
  const auto mod = home / "data" / "Corvanta" / "EmberVigil" / "mods" / id;
  std::filesystem::create_directories(mod);
  std::ofstream(mod / "settings.xml") << "<settings><game name=\"ev1\"/></settings>";
  return mod;
}

struct DriveRun {
  int status = -1;
  std::string out, err;
};

inline std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The settings file a home's first start reads, written before the drive (its folders made).
inline void writeOptions(const std::filesystem::path& home, const std::string& xml) {
  const auto saves = home / "data" / "Corvanta" / "EmberVigil" / "saves";
  std::filesystem::create_directories(saves);
  std::ofstream(saves / "options.xml", std::ios::binary) << xml;
}

// The settings of a player who chose the pad in the controls.
inline constexpr const char* PAD_CHOSEN =
    "<options><controls><device value=\"gamepad\"/><device_chosen value=\"true\"/></controls>"
    "</options>";

// The driver's path is the build's and the steps the test's own: no outside text reaches the
// shell. Home and the data folders are new for each run, so every run is a first start, unless
// `kept` names a home that a run before left (and the caller removes).
// `folder` is the content folder the driver starts in; `videoDriver` the environment it names.
inline DriveRun drive(const std::string& steps,
                      const std::filesystem::path& kept = std::filesystem::path(),
                      const std::filesystem::path& folder = EV_SOURCE_DIR,
                      const char* videoDriver = "SDL_VIDEODRIVER=dummy") {
  namespace fs = std::filesystem;
  std::optional<testfiles::TempFolder> own;
  if (kept.empty()) own.emplace("evig-drive");
  const fs::path home = kept.empty() ? own->path() : kept;
  fs::create_directories(home);
  const std::string command =
      "cd '" + folder.string() + "' && " + videoDriver + " SDL_AUDIODRIVER=dummy " +
      "ASAN_OPTIONS=detect_leaks=0 HOME='" + home.string() + "' XDG_DATA_HOME='" +
      (home / "data").string() + "' XDG_CONFIG_HOME='" + (home / "config").string() +
      "' XDG_DOCUMENTS_DIR='" + (home / "docs").string() + "' timeout 600 '" +
      std::string(EV_GAME_DRIVE) + "' " + steps + " >'" + (home / "out").string() + "' 2>'" +
      (home / "err").string() + "'";
  DriveRun run;
  run.status = std::system(command.c_str());
  run.out = slurp(home / "out");
  run.err = slurp(home / "err");
  return run;
}

}  // namespace gameDriveRun
