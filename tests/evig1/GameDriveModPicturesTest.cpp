// A mod's pictures of another size than the game's own, under the game driver: every picture of
// the asset folder given far smaller and far larger, each road driven one screen past where it
// reads them. The game cuts margins, frames and tiles from some and lays out others by their
// size; none may crash, stop on the error screen or put a control out of the window, and each
// the game's own stands in for is told once by the mod's file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameDriveRun.h"
#include "TempFolder.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/ImageCodec.h"
#include "vellum/geom/Matrix.h"

namespace {

namespace fs = std::filesystem;

using gameDriveRun::drive;
using gameDriveRun::DriveRun;
using gameDriveRun::slurp;

const fs::path ASSETS = fs::path(EV_SOURCE_DIR) / "assets";

// Every picture of the asset folder a mod may replace, the world map's ground pieces among them,
// as "gfx/..." below the mod's folder.
std::vector<std::string> everyPicture() {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(ASSETS)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
    files.push_back(entry.path().lexically_relative(ASSETS).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The HD world map's ground pieces, of every mip level.
std::vector<std::string> everyGroundPiece() {
  std::vector<std::string> pieces;
  for (const std::string& rel : everyPicture())
    if (rel.rfind("tiled/overworld/mip/", 0) == 0) pieces.push_back(rel);
  return pieces;
}

// The game's own picture scaled by `factor` (nearest pixels, at least 1x1 and at most 2048 a
// side), written as the mod's file.
void writeScaled(const fs::path& own, double factor, const fs::path& file) {
  using vellum::display::BitmapData;
  const auto bytes = vellum::display::ImageCodec::readFile(own.string());
  const auto source = BitmapData::fromBytes(bytes);
  const auto side = [&](int32_t v) {
    return std::clamp(vellum::core::Num::toInt(v * factor, 1), 1, 2048);
  };
  const int32_t w = side(source->width()), h = side(source->height());
  auto scaled = vellum::core::make<BitmapData>(w, h, true, 0u);
  vellum::geom::Matrix matrix;
  matrix.scale(double(w) / source->width(), double(h) / source->height());
  scaled->draw(*source, &matrix, nullptr, vellum::display::BlendMode::Normal, nullptr, false);
  fs::create_directories(file.parent_path());
  const auto png = scaled->encode(scaled->rect());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The mod's files told on stderr as stood in for, by file, and how often.
std::map<std::string, int> toldFiles(const std::string& err, const std::string& mod) {
  std::map<std::string, int> told;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    if (line.find("; the game's own used in its place") == std::string::npos) continue;
    if (line.rfind(mod, 0) != 0) {
      ADD_FAILURE() << "told by another file than the mod's: " << line;
      continue;
    }
    ++told[line.substr(0, line.find(": "))];
  }
  return told;
}

// "out <class> <widget> ..." lines of the fit report for widgets the layout names: a control,
// where a picture of its own (an unnamed "#n") may lie past the window as the mod drew it.
std::vector<std::string> controlsOut(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("out ", 0) != 0) continue;
    std::istringstream words(line);
    std::string head, cls, widget;
    words >> head >> cls >> widget;
    const std::string last = widget.substr(widget.rfind('/') + 1);
    if (!last.empty() && last[0] != '#') lines.push_back(line);
  }
  return lines;
}

// The settings file a home's first start reads, for the game and for the mod M, which keeps a
// settings file of its own: written to the game's alone, a run with the mod played in the
// default style.
void writeOptionsWithTheMod(const fs::path& home, const std::string& xml) {
  gameDriveRun::writeOptions(home, xml);
  const fs::path mine = home / "data/Corvanta/EmberVigil/saves/M";
  fs::create_directories(mine);
  std::ofstream(mine / "options.xml", std::ios::binary) << xml;
}

struct PictureRoad {
  const char* name;
  std::string steps;
  // The options file the home starts with ("" for none).
  const char* options;
  // A line of the driver's report that shows play went on past the read.
  const char* next;
  // Files of the mod the game's own must stand in for when every picture is far smaller.
  std::vector<std::string> tooSmall;
};

std::vector<PictureRoad> pictureRoads() {
  // Each notice of a mod's file closed as it comes (one a file, one after another).
  const std::string notices = " --dismiss Popup_Confirmation btn_affirm";
  const std::string title =
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title" + notices;
  const std::string map = title +
                          " --click btn_saves --until State_SaveMenu --click slot_1/btn_new"
                          " --click btn_default --until State_YouGot" +
                          notices + " --click btn_continue --until State_Overworld" + notices +
                          " --frames 30 --fit";
  // The map's Battle, the first battle with its first banner, and the party screen after it.
  const std::string ford = map + " --click btn_battle --frames 30" + notices +
                           " --click btn_begin --until State_Battle" + notices +
                           " --dismiss Popup_Tutorial btn_next --frames 300" + notices +
                           " --fit --call instaVictory --until State_Party" + notices +
                           " --frames 60 --fit";
  // On through the reward screen and the map to the town, and its talk.
  const std::string town = ford + " --click continue --until State_YouGot" + notices +
                           " --click btn_continue --until State_Overworld" + notices +
                           " --pearl 2 --click btn_town --frames 30" + notices +
                           " --click btn_begin --until State_Town" + notices +
                           " --dismiss Popup_Tutorial btn_next" + notices +
                           " --fit --click btn_talk --until State_Cutscene" + notices +
                           " --frames 120 --fit";
  const char* hd = "<options><video><graphics><sprites value=\"hd\"/></graphics></video></options>";
  return {
      {"the options' controls, which award a banner",
       title + " --click btn_options --frames 60" + notices + " --click btn_controls --frames 60" +
           notices + " --frames 30 --fit",
       "",
       "substate Popup_Options_SubMenu_Controls",
       {"gfx/_hd/ui/achievements/achievement_back.png"}},
      {"the map, the ford's battle and the party screen",
       ford,
       "",
       "state State_Party",
       {"maps/overworld_grass.png", "gfx/_hd/ui/achievements/achievement_back.png"}},
      {"the same in the HD style",
       ford,
       hd,
       "state State_Party",
       // The HD map lies on its ground pieces, not on the ground's layer picture.
       {"gfx/_hd/ui/achievements/achievement_back.png", "gfx/_hd/ui/doodads/orbs.png"}},
      {"on to the town and its talk", town, "", "state State_Cutscene", {}},
  };
}

// Each stood on a picture's size less fixed margins, or on a ground whose extent placed the
// sites: a 48x32 banner plate gave a negative scale at the first banner (a crash dump) and on
// the options' controls (the error screen), the HD orbs crashed the party screen, and a small
// ground put the ford's DEFEND out of the window.
TEST(GameDriveModPictures, EveryPictureFarSmallerOrLargerPlaysAndWhatCannotServeIsToldOnce) {
  const std::vector<std::string> pictures = everyPicture();
  ASSERT_GT(pictures.size(), 500u) << "the generated assets are made";
  for (const double factor : {0.125, 4.0}) {
    // One mod of every picture at that size, shared by the roads.
    const testfiles::TempFolder modTemp("evig-mod-pictures");
    const fs::path made = modTemp.path() / "M";
    for (const std::string& rel : pictures) writeScaled(ASSETS / rel, factor, made / rel);
    std::ofstream(made / "settings.xml") << "<settings><game name=\"ev1\"/></settings>";
    for (const PictureRoad& road : pictureRoads()) {
      for (const char* window : {"800x600", "1920x1080"}) {
        SCOPED_TRACE(std::string(road.name) + (factor < 1 ? ", far smaller, " : ", far larger, ") +
                     window);
        const testfiles::TempFolder homeTemp("evig-drive-mod-pictures");
        const fs::path home = homeTemp.path();
        if (*road.options) writeOptionsWithTheMod(home, road.options);
        const fs::path mods = home / "data/Corvanta/EmberVigil/mods";
        fs::create_directories(mods);
        fs::copy(made, mods / "M", fs::copy_options::recursive);
        const DriveRun run = drive(road.steps + " -- -mod M -window " + window, home);
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
        EXPECT_EQ(run.err.find("Crashdump"), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("state StateError"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(road.next), std::string::npos) << "play goes on: " << run.err;
        EXPECT_NE(run.out.find(std::string(" window=") + window), std::string::npos) << run.out;
        EXPECT_EQ(controlsOut(run.out), std::vector<std::string>())
            << "every control in the window";
        const std::string mod = fs::canonical(mods / "M").string() + "/";
        const std::map<std::string, int> told = toldFiles(run.err, mod);
        for (const auto& [file, times] : told)
          EXPECT_EQ(times, 1) << file << " told once: " << run.err;
        if (factor < 1) {
          for (const std::string& file : road.tooSmall)
            EXPECT_EQ(told.count(mod + file), 1u) << file << " stood in for: " << run.err;
        }
      }
    }
  }
}

// Every ground piece of the HD world map cut short, emptied or holding a text's bytes, all in one
// mod, driven to the map and its first battle in two windows (two mip levels): no crash, no error
// screen, every control in the window, and each piece the map reads told at most once, by the
// mod's file; the rest of the ground is the mod's or the game's own.
TEST(GameDriveModPictures, EveryDamagedGroundPieceOfTheHDMapIsToldOnceAndTheMapPlays) {
  const std::vector<std::string> pieces = everyGroundPiece();
  ASSERT_EQ(pieces.size(), 144u) << "the generated assets are made";
  const std::string notices = " --dismiss Popup_Confirmation btn_affirm";
  const std::string road =
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves "
      "--until State_SaveMenu --click slot_1/btn_new --click btn_default --until State_YouGot" +
      notices + " --click btn_continue" + notices + " --until State_Overworld" + notices +
      " --frames 30 --fit" + notices + " --map --click btn_battle --frames 30" + notices +
      " --click btn_begin --until State_Battle" + notices;
  for (const char* damage : {"cut", "empty", "bytes"}) {
    for (const char* window : {"800x600", "1920x1080"}) {
      SCOPED_TRACE(std::string(damage) + ", " + window);
      const testfiles::TempFolder homeTemp("evig-drive-ground");
      const fs::path home = homeTemp.path();
      writeOptionsWithTheMod(
          home, "<options><video><graphics><sprites value=\"hd\"/></graphics></video></options>");
      const fs::path mod = home / "data/Corvanta/EmberVigil/mods/M";
      for (const std::string& rel : pieces) {
        fs::create_directories((mod / rel).parent_path());
        const std::string whole = slurp(ASSETS / rel);
        std::ofstream(mod / rel, std::ios::binary)
            << (std::string(damage) == "cut"     ? whole.substr(0, whole.size() / 2)
                : std::string(damage) == "empty" ? std::string()
                                                 : std::string("<notes>not a picture</notes>\n"));
      }
      std::ofstream(mod / "settings.xml") << "<settings><game name=\"ev1\"/></settings>";
      const DriveRun run = drive(road + " -- -mod M -window " + window, home);
      ASSERT_TRUE(WIFEXITED(run.status));
      EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
      EXPECT_EQ(run.err.find("Crashdump"), std::string::npos) << run.err;
      EXPECT_EQ(run.out.find("state StateError"), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("state State_Battle"), std::string::npos) << "play goes on: " << run.err;
      EXPECT_EQ(controlsOut(run.out), std::vector<std::string>()) << "every control in the window";
      const std::string folder = fs::canonical(mod).string() + "/";
      const std::map<std::string, int> told = toldFiles(run.err, folder);
      for (const auto& [file, times] : told) {
        EXPECT_EQ(times, 1) << file << " told once";
        EXPECT_EQ(file.rfind(folder + "tiled/overworld/mip/", 0), 0u) << file;
      }
      if (!told.empty()) {
        EXPECT_NE(run.out.find("substate Popup_Confirmation"), std::string::npos) << "the notice";
      }
    }
  }
}

// One mod's picture too small for what is cut from it, alone: told on stderr by the mod's file
// and what is wrong, and in the notice, and play goes on with the game's own.
TEST(GameDriveModPictures, APictureTooSmallForItsMarginsIsToldInOneLineAndOneNotice) {
  const testfiles::TempFolder homeTemp("evig-drive-small-plate");
  const fs::path home = homeTemp.path();
  const fs::path mod = home / "data/Corvanta/EmberVigil/mods/M";
  const std::string plate = "gfx/_hd/ui/achievements/achievement_back.png";
  fs::create_directories((mod / plate).parent_path());
  std::ofstream(mod / "settings.xml") << "<settings><game name=\"ev1\"/></settings>";
  fs::copy_file(ASSETS / "locales/_flags/eo.png", mod / plate);  // 48x32 where 560x140
  const DriveRun run = drive(
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click "
      "btn_options --frames 60 --click btn_controls --read Popup_Confirmation btn_affirm "
      "--frames 30 --fit -- -mod M",
      home);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
  const std::string file = fs::canonical(mod / plate).string();
  EXPECT_NE(run.err.find(file + ": the picture is 48x32, smaller than the "), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find(file, run.err.find(file) + 1), std::string::npos) << "once: " << run.err;
  EXPECT_NE(run.out.find("\"A mod's file could not be used\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("M/" + plate + " could not be used"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("substate Popup_Options_SubMenu_Controls"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("state StateError"), std::string::npos) << run.out;
}

}  // namespace
