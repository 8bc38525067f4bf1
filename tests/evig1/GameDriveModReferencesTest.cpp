// A mod's well-formed file whose links, keys or values the game cannot follow, under the game
// driver, one row a kind, each driven one screen past where the file is read: no crash, no error
// screen, exit 0, every control inside the window, and the mod's file told once by one line and
// one notice while the game's own stands in.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameDriveRun.h"
#include "TempFolder.h"
#include "vellum/core/Ref.h"
#include "vellum/display/BitmapData.h"

namespace {

namespace fs = std::filesystem;
using gameDriveRun::drive;
using gameDriveRun::DriveRun;
using Json = nlohmann::ordered_json;

const fs::path ASSETS = fs::path(EV_SOURCE_DIR) / "assets";
const std::string TITLE = gameDriveRun::TO_THE_TITLE;
const std::string NOTICE = gameDriveRun::READ_THE_NOTICE;

// The game's own project with one change.
std::string project(const char* file, const std::function<void(Json&)>& change) {
  Json json = Json::parse(gameDriveRun::slurp(ASSETS / file));
  change(json);
  return json.dump(1);
}
Json& node(Json& json, size_t tree, int32_t id) {
  for (Json& n : json["trees"][tree]["nodes"])
    if (n["id"] == id) return n;
  throw std::runtime_error("no node");
}

// A picture of noise, or of the game's own ford's colours nowhere.
std::string noisePicture(int32_t w, int32_t h) {
  auto picture = vellum::core::make<vellum::display::BitmapData>(w, h, true, 0u);
  uint32_t v = 7;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) picture->setPixel32(x, y, 0xFF000000u | ((v = v * 1103515245u + 12345u) >> 8));
  const auto png = picture->encode(picture->rect());
  return std::string(png.begin(), png.end());
}

struct Row {
  const char* name;
  const char* file;  // below the mod's folder
  std::function<std::string()> content;
  std::string road;  // to where the file is read, its notice and one screen past
  const char* past;  // what the drive prints there
  // A picture of the window the road takes ("--shot SHOT" in it), and the road of a drive with
  // no mod whose last frame it must equal (the game's own shown in the mod's file's place).
  std::string ownShown = std::string();
};

const std::string MODS = TITLE + " --click btn_saves --until State_SaveMenu --click btn_mods --frames 30" +
                         NOTICE + " --frames 10";
// The game's own menu: its export choice leads on to the name of the new mod.
const std::string EXPORT = MODS + " --click radios:export --click btn_affirm --frames 30";
// The secrets' offer, with the ring's name.
const std::string SECRETS = TITLE + " --frames 60" + NOTICE + " --click btn_secret --frames 30";
// The ford's picture, and its document, are told on the map, before its preview draws them.
const std::string TO_THE_PREVIEW = std::string(gameDriveRun::TO_THE_MAP) + " --click btn_battle --frames 30";
const std::string FORD = std::string(gameDriveRun::TO_THE_MAP) + NOTICE +
                         " --click btn_battle --frames 30 --shot SHOT --click btn_begin --until State_Battle"
                         " --dismiss Popup_Tutorial btn_next --frames 300";

// The game's own text of the file with one text put for another.
std::string changed(const char* file, const std::string& from, const std::string& to) {
  std::string text = gameDriveRun::slurp(ASSETS / file);
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error(std::string(file) + ": no " + from);
  return text.replace(at, from.size(), to);
}

// The title's layout with Play given otherwise: `rest` from its x on, its opening tag's end.
std::string play(const std::string& rest) {
  return changed("xml/ui/state_title.xml", R"(x="40%" y="50%" width="20%" height="36pt" label="Play">)", rest);
}

// Read at the start: told on the title.
const std::string AT_THE_TITLE = TITLE + " --frames 5" + NOTICE;

std::vector<Row> rows() {
  const auto mods = [](std::function<void(Json&)> change) {
    return [change] { return project("colloquy/mods/mods.mpf", change); };
  };
  const auto goodies = [](std::function<void(Json&)> change) {
    return [change] { return project("colloquy/goodies.mpf", change); };
  };
  return {
      {"ALinkToItself", "colloquy/mods/mods.mpf", mods([](Json& j) { node(j, 0, 2)["falseLink"] = 2; }),
       EXPORT, "substate Popup_InputText"},
      {"ALinkToNowhere", "colloquy/mods/mods.mpf", mods([](Json& j) { node(j, 0, 1)["link"] = 999; }),
       EXPORT, "substate Popup_InputText"},
      {"AKeyNoTableHolds", "colloquy/mods/mods.mpf", mods([](Json& j) { j["trees"][0]["id"] = 7; }),
       EXPORT, "substate Popup_InputText"},
      {"TheSecretsLinkToItself", "colloquy/goodies.mpf",
       goodies([](Json& j) { node(j, 1, 1)["falseLink"] = 1; }), SECRETS, "substate Popup_Goodies"},
      {"ARingThatIsNoItem", "colloquy/goodies.mpf",
       goodies([](Json& j) { node(j, 1, 2)["voice"] = "_,accessory,no_such_ring,1"; }), SECRETS,
       "substate Popup_Goodies"},
      {"ARingOfACountOutOfRange", "colloquy/goodies.mpf",
       goodies([](Json& j) { node(j, 1, 2)["voice"] = "_,accessory,ring,99999"; }), SECRETS,
       "substate Popup_Goodies"},
      // Play's centre off the window; then Play is pressed where the game's own puts it.
      {"ATitlePositionOutOfTheWindow", "xml/ui/state_title.xml",
       [] { return changed("xml/ui/state_title.xml", R"(name="btn_saves" x="40%" y="50%")", R"(name="btn_saves" x="-400%" y="900%")"); },
       AT_THE_TITLE + " --click btn_saves --until State_SaveMenu --frames 10", "state State_SaveMenu"},
      // Every other way a layout places Play, each putting its middle off the window: told, and
      // Play pressed where the game's own puts it.
      {"ATitlePositionByAnAnchor", "xml/ui/state_title.xml", [] { return play(R"(x="200pt" y="50%" width="20%" height="36pt" label="Play"><anchor x="right"/>)"); },
       AT_THE_TITLE + " --click btn_saves --until State_SaveMenu --frames 10", "state State_SaveMenu"},
      {"ATitlePositionByAnAnchorsPercentage", "xml/ui/state_title.xml", [] { return play(R"(x="40%" y="50%" width="20%" height="36pt" label="Play"><anchor y="150%"/>)"); },
       AT_THE_TITLE + " --click btn_saves --until State_SaveMenu --frames 10", "state State_SaveMenu"},
      {"ATitlePositionByAnAnchorsFlush", "xml/ui/state_title.xml", [] { return play(R"(x="0" y="50%" width="20%" height="36pt" label="Play"><anchor x="left" x-flush="right"/>)"); },
       AT_THE_TITLE + " --click btn_saves --until State_SaveMenu --frames 10", "state State_SaveMenu"},
      {"ATitlePositionByAnotherWidget", "xml/ui/state_title.xml", [] { return play(R"(x="title.right+300pt" y="50%" width="20%" height="36pt" label="Play">)"); },
       AT_THE_TITLE + " --click btn_saves --until State_SaveMenu --frames 10", "state State_SaveMenu"},
      {"ATitlePositionCentredOnAnotherWidget", "xml/ui/state_title.xml", [] { return play(R"(x="0" y="590pt" width="20%" height="36pt" label="Play" center_on="title">)"); },
       AT_THE_TITLE + " --click btn_saves --until State_SaveMenu --frames 10", "state State_SaveMenu"},
      {"ATitlePositionCentredOnTheWindow", "xml/ui/state_title.xml", [] { return play(R"(x="0" y="400pt" width="20%" height="36pt" label="Play" center_y="true">)"); },
       AT_THE_TITLE + " --click btn_saves --until State_SaveMenu --frames 10", "state State_SaveMenu"},
      {"ATitlePositionByItsSize", "xml/ui/state_title.xml", [] { return play(R"(x="90%" y="50%" width="300pt" height="36pt" label="Play">)"); },
       AT_THE_TITLE + " --click btn_saves --until State_SaveMenu --frames 10", "state State_SaveMenu"},
      {"ATitlePositionByALaterPosition", "xml/ui/state_title.xml",
       [] { return changed("xml/ui/state_title.xml", "<mode name=\"loading\">", "<position name=\"btn_saves\" x=\"100pt\"><anchor x=\"right\"/></position>\n  <mode name=\"loading\">"); },
       AT_THE_TITLE + " --click btn_saves --until State_SaveMenu --frames 10", "state State_SaveMenu"},
      {"ATitlePositionByAnAlignment", "xml/ui/state_title.xml",
       [] { return changed("xml/ui/state_title.xml", "<mode name=\"loading\">", "<align axis=\"horizontal\"><objects value=\"btn_saves\"/><bounds left=\"900pt\" right=\"1000pt\"/></align>\n  <mode name=\"loading\">"); },
       AT_THE_TITLE + " --click btn_saves --until State_SaveMenu --frames 10", "state State_SaveMenu"},
      // The ford's DEFEND off the map; then its preview opens.
      {"ASitePositionOffTheMap", "maps/index.xml",
       [] { return changed("maps/index.xml", R"(level_id="harrow_ford" _x="912" _y="588")", R"(level_id="harrow_ford" _x="99999" _y="-99999")"); },
       AT_THE_TITLE + gameDriveRun::FROM_THE_TITLE_TO_THE_MAP + " --frames 30 --click btn_battle --frames 30",
       "substate Popup_MapPreview"},
      // The preview shows the game's own ford, as the battle then plays it.
      {"AMapPictureThatLaysNoTrack", "maps/harrow_ford.png", [] { return noisePicture(60, 12); }, FORD,
       "state State_Battle", TO_THE_PREVIEW},
      // The ford's start where the game's own picture lays no road from it.
      {"AMapDocumentTheGamesPictureLaysNoTrackFor", "maps/harrow_ford.xml",
       [] { return changed("maps/harrow_ford.xml", R"(<start name="a" x="0" y="5"/>)", R"(<start name="a" x="0" y="0"/>)"); },
       FORD, "state State_Battle", TO_THE_PREVIEW},
  };
}

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class GameDriveModReferences : public ::testing::TestWithParam<Row> {};

TEST_P(GameDriveModReferences, IsToldOnceAndTheGamesOwnPlaysOn) {
  const Row& row = GetParam();
  const testfiles::TempFolder home("evig-drive-mod-values");
  const fs::path mod = gameDriveRun::newMod(home.path(), "M");
  fs::create_directories((mod / row.file).parent_path());
  std::ofstream(mod / row.file, std::ios::binary) << row.content();
  const std::string file = fs::canonical(mod / row.file).string();
  std::string road = row.road;
  const fs::path shot = home.path() / "shot.png";
  if (const size_t at = road.find("--shot SHOT"); at != std::string::npos)
    road.replace(at, 11, "--shot '" + shot.string() + "'");
  const DriveRun run = drive(road + " --fit --texts -- -mod M", home.path());
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  EXPECT_EQ(run.err.find("Crashdump"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("state StateError"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(row.past), std::string::npos) << run.out;
  // One line, naming the mod's file, and one notice.
  const size_t told = run.err.find(file + ": ");
  ASSERT_NE(told, std::string::npos) << run.err;
  EXPECT_LT(run.err.find("; the game's own used in its place", told), run.err.find('\n', told)) << run.err;
  EXPECT_EQ(run.err.find(file, told + 1), std::string::npos) << "told once: " << run.err;
  size_t notices = 0;
  for (size_t at = run.out.find("texts Popup_Confirmation"); at != std::string::npos;
       at = run.out.find("texts Popup_Confirmation", at + 1))
    ++notices;
  EXPECT_EQ(notices, 1u) << run.out;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    EXPECT_NE(line.rfind("out ", 0), 0u) << "a control outside the window: " << line;
  if (row.ownShown.empty()) return;
  const testfiles::TempFolder ownHome("evig-drive-mod-values-own");
  const fs::path ownShot = ownHome.path() / "shot.png";
  const DriveRun own = drive(row.ownShown + " --shot '" + ownShot.string() + "'", ownHome.path());
  ASSERT_TRUE(WIFEXITED(own.status));
  ASSERT_EQ(WEXITSTATUS(own.status), 0) << own.out << own.err;
  const auto picture = [](const fs::path& png) {
    const std::string bytes = gameDriveRun::slurp(png);
    return vellum::display::BitmapData::fromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  };
  const auto mine = picture(shot), theirs = picture(ownShot);
  ASSERT_TRUE(mine && theirs);
  ASSERT_EQ(mine->width(), theirs->width());
  ASSERT_EQ(mine->height(), theirs->height());
  size_t differ = 0;
  for (int32_t y = 0; y < mine->height(); ++y)
    for (int32_t x = 0; x < mine->width(); ++x) differ += mine->getPixel32(x, y) != theirs->getPixel32(x, y);
  EXPECT_EQ(differ, 0u) << "pixels unlike the game's own";
}

INSTANTIATE_TEST_SUITE_P(OneAKind, GameDriveModReferences, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
