// A mod's pictures of another size than the game's own, under the game driver: every picture of
// the asset folder given far smaller and far larger, each road driven one screen past where it
// reads them. The game cuts margins, frames and tiles from some and lays out others by their
// size; none may crash, stop on the error screen or put a control out of the window, and each
// the game's own stands in for is told once by the mod's file.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameDriveRun.h"
#include "MadeOnce.h"
#include "TempFolder.h"
#include "ToolPaths.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/ImageCodec.h"
#include "vellum/display/PNGEncoderOptions.h"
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
  // Fast compression: the same pixels, and the larger pictures written in a fraction of the time.
  const auto png = scaled->encode(scaled->rect(), vellum::display::PNGEncoderOptions(true));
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
// The files opened below a folder while it is watched: what a run of the game read of a mod,
// each as its path below the folder. Watched by the kernel (inotify), the folder's every
// directory at the start.
class OpenedFiles {
 public:
  explicit OpenedFiles(const fs::path& root)
      : _root(root), _fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (_fd < 0) return;
    watch(root);
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (entry.is_directory()) watch(entry.path());
  }
  ~OpenedFiles() {
    if (_fd >= 0) ::close(_fd);
  }
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;

  // Whether every directory is watched and no event was lost.
  bool whole() const { return _fd >= 0 && _whole; }
  // The files opened since the last call.
  std::set<std::string> take() {
    std::set<std::string> files;
    alignas(inotify_event) char buffer[1 << 16];
    for (ssize_t n; (n = ::read(_fd, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->mask & IN_Q_OVERFLOW) _whole = false;
        const auto dir = _dirs.find(event->wd);
        if (event->len && !(event->mask & IN_ISDIR) && dir != _dirs.end())
          files.insert((dir->second / event->name).lexically_relative(_root).generic_string());
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return files;
  }

 private:
  void watch(const fs::path& dir) {
    const int wd = inotify_add_watch(_fd, dir.c_str(), IN_OPEN);
    if (wd < 0)
      _whole = false;
    else
      _dirs[wd] = dir;
  }
  fs::path _root;
  int _fd;
  bool _whole = true;
  std::map<int, fs::path> _dirs;
};

struct PictureRoad {
  const char* name;
  const char* id;  // in the row's name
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
                          " --frames 30 --fit" + notices;
  // The map's last notice comes in its first quiet frame, as the ford's preview is named ahead:
  // a battle map's picture is judged there.
  // The map's Battle, the first battle with its first banner, a defender placed and its fight
  // with the first wave, and the party screen after it.
  const std::string ford = map + " --click btn_battle --frames 30" + notices +
                           " --click btn_begin --until State_Battle" + notices +
                           " --dismiss Popup_Tutorial btn_next --frames 300" + notices +
                           " --fit --point 653,55 --point 653,142 --square 4,4 --frames 900" +
                           notices + " --fit --call instaVictory --until State_Party" + notices +
                           " --frames 60 --fit";
  // On through the reward screen and the map to the town, its market (a sword bought and the
  // quick equip), and its talk.
  const std::string town = ford + " --click continue --until State_YouGot" + notices +
                           " --click btn_continue --until State_Overworld" + notices +
                           " --pearl 2 --click btn_town --frames 30" + notices +
                           " --click btn_begin --until State_Town" + notices +
                           " --dismiss Popup_Tutorial btn_next" + notices +
                           " --fit --click btn_item_0 --frames 40" + notices +
                           " --fit --click shop/shop_tab2 --frames 20" + notices +
                           " --click shop/merch1/backing --frames 10" + notices +
                           " --click shop/merch1/btn_buy --frames 40" + notices +
                           " --fit --click btn_close --frames 30" + notices +
                           " --click btn_close_shop --frames 30" + notices +
                           " --click btn_talk --until State_Cutscene" + notices +
                           " --frames 120 --fit";
  const std::string credits = title + " --click btn_saves --until State_SaveMenu" + notices +
                              " --click btn_credits --until State_Credits" + notices +
                              " --frames 60 --fit --time-scale 60 --frames 100 --fit";
  const std::string journal = ford + " --click continue --until State_YouGot" + notices +
                              " --click btn_continue --until State_Overworld" + notices +
                              " --click journal_btn --frames 30" + notices +
                              " --fit --click group_link_btns/#0 --frames 30 --fit --click btn_more"
                              " --frames 30 --fit --click btn_index_1 --frames 30 --fit"
                              " --click group_link_btns/#0 --frames 30 --fit";
  // The ford's battle played on to its blows: the Stranger placed beside the track hits the
  // rats, their numbers float, a rat's panel is opened by a click on it, and again once the zap
  // stuns it; then the party screen after the debug win. The battle stands still under each
  // notice of a mod's file its blows first draw: the wave's time is played in waits for notices,
  // each a second where none opens.
  std::string wave;
  for (int wait = 0; wait < 7; ++wait) wave += notices;
  const std::string blows =
      map + " --click btn_battle --frames 30" + notices +
      " --click btn_begin --until State_Battle" + notices +
      " --frames 240 --dismiss Popup_Tutorial btn_next" + notices + notices +
      " --key Q --frames 5 --key Z --frames 5 --square 4,4" + wave + " --frames 30 --fit" +
      notices + " --enemy 0 --frames 20" + notices +
      " --fit --key 2 --frames 5 --enemy 0 --frames 2 --key Backspace --frames 5 --enemy 0"
      " --frames 10" +
      notices + " --fit --call instaVictory --until State_Party" + notices + " --frames 60 --fit";
  const char* hd = "<options><video><graphics><sprites value=\"hd\"/></graphics></video></options>";
  return {
      {"the ford's battle to its blows, numbers, the zap and a stun", "Blows",
       blows,
       "",
       "state State_Party",
       {}},
      {"the same in the HD style", "BlowsHD", blows, hd, "state State_Party", {}},
      {"the options' controls, which award a banner", "OptionsControls",
       title + " --click btn_options --frames 60" + notices + " --click btn_controls --frames 60" +
           notices + " --frames 30 --fit",
       "",
       "substate Popup_Options_SubMenu_Controls",
       {"gfx/_hd/ui/achievements/achievement_back.png"}},
      {"the map, the ford's battle and the party screen", "Ford",
       ford,
       "",
       "state State_Party",
       {"maps/overworld_grass.png", "gfx/_hd/ui/achievements/achievement_back.png"}},
      {"the same in the HD style", "FordHD",
       ford,
       hd,
       "state State_Party",
       // The HD map lies on its ground pieces, not on the ground's layer picture.
       {"gfx/_hd/ui/achievements/achievement_back.png", "gfx/_hd/ui/doodads/orbs.png"}},
      {"on to the town and its talk", "Town", town, "", "state State_Cutscene", {}},
      {"the same in the HD style", "TownHD", town, hd, "state State_Cutscene", {}},
      {"the options' achievements", "OptionsAchievements",
       title + " --click btn_options --frames 60" + notices +
           " --click btn_achievements --frames 60" + notices + " --frames 30 --fit",
       "",
       "substate Popup_Options_SubMenu_Achievements",
       {}},
      // The screens the roads above do not reach: the credits rolled to their end, and the
      // journal on the map after the ford, every tab and page (the index, the road's three
      // pages by a link and More, the bestiary, and the road's last page by its link).
      {"the credits, rolled to their end", "Credits", credits, "", "state State_Credits", {}},
      {"the journal's every tab and page", "Journal",
       journal,
       "",
       "substate Popup_Journal",
       {"maps/overworld_grass.png", "gfx/_hd/ui/achievements/achievement_back.png"}},
      {"the same in the HD style", "JournalHD",
       journal,
       hd,
       "substate Popup_Journal",
       {"gfx/_hd/ui/achievements/achievement_back.png", "gfx/_hd/ui/doodads/orbs.png"}},
  };
}

// The pictures of the asset folder that no road of the table reads, by why: each as the start
// of the pictures' paths it names (a folder, a file, or the start of files' names).
struct ReadOnNoRoad {
  const char* why;
  std::vector<std::string> starts;
};
const std::vector<ReadOnNoRoad> READ_ON_NO_ROAD = {
    {"the game's own stand-in for a picture a scene names and lacks, or for an enemy not yet met",
     {"gfx/_hd/cutscenes/bkg/image_not_found.png", "gfx/_hd/cutscenes/bkg/fore/image_not_found.png",
      "gfx/_hd/cutscenes/bkg/wide/image_not_found.png",
      "gfx/_hd/cutscenes/char/image_not_found.png",
      "gfx/_hd/cutscenes/char/light/image_not_found.png",
      "gfx/_orig/cutscenes/char/image_not_found.png",
      "gfx/_orig/cutscenes/char/light/image_not_found.png", "gfx/_hd/enemies/unknown/",
      "gfx/_orig/enemies/unknown/"}},
    {"a ground piece of the HD map out of the window's view, or of a level no road's window "
     "draws: the map reads the pieces it draws",
     {"tiled/overworld/mip/"}},
    {"a pad's glyph: the roads play by the mouse, a PlayStation pad's shows with such a pad",
     {"gfx/_hd/ui/buttons/gamepad/", "gfx/_hd/ui/glyphs/"}},
    {"an achievement's, drawn on its banner when won, on the achievements page where listed",
     {"gfx/_hd/ui/achievements/", "gfx/_orig/ui/achievements/"}},
    {"a skill's icon, for a skill the heroes learn (the skills tree, the spell buttons)",
     {"gfx/_hd/ui/icons/"}},
    {"the battle's effects and spells no road's battle brings: another foe's or hero's blows, "
     "marks and statuses, another spell, the Secrets' twinkle",
     {"gfx/_hd/effects/arrow.png", "gfx/_hd/effects/blob_", "gfx/_hd/effects/dark_",
      "gfx/_hd/effects/death_", "gfx/_hd/effects/ember", "gfx/_hd/effects/exalted_",
      "gfx/_hd/effects/fx_", "gfx/_hd/effects/spark.png", "gfx/_hd/effects/spit_",
      "gfx/_hd/effects/splash_", "gfx/_hd/effects/status_burn", "gfx/_hd/effects/status_chill",
      "gfx/_hd/effects/status_confused", "gfx/_hd/effects/status_freeze",
      "gfx/_hd/effects/status_poison", "gfx/_hd/effects/status_slow", "gfx/_hd/effects/twinkle",
      "gfx/_hd/effects/wave_", "gfx/_orig/effects/arrow.png", "gfx/_orig/effects/dark_",
      "gfx/_orig/effects/ember", "gfx/_orig/effects/exalted_", "gfx/_orig/effects/fx_",
      "gfx/_orig/effects/spark.png", "gfx/_orig/effects/spit_", "gfx/_orig/effects/splash_",
      "gfx/_orig/effects/status_burn", "gfx/_orig/effects/status_chill",
      "gfx/_orig/effects/status_confused", "gfx/_orig/effects/status_freeze",
      "gfx/_orig/effects/status_poison", "gfx/_orig/effects/status_slow",
      "gfx/_orig/effects/twinkle", "gfx/_orig/effects/wave_", "gfx/_hd/spells/blink",
      "gfx/_hd/spells/global", "gfx/_hd/spells/surge", "gfx/_orig/spells/blink",
      "gfx/_orig/spells/global", "gfx/_orig/spells/surge"}},
    {"the battle's other marks: a range circle of a size no road's window draws, a stat mark of "
     "a foe or hero no road's panel shows, the numbers' sheet of letters, a mark of what the "
     "roads' battles do not come to",
     {"gfx/_hd/ui/circle/1024_", "gfx/_hd/ui/circle/128_0", "gfx/_hd/ui/circle/128_8",
      "gfx/_hd/ui/circle/16_0", "gfx/_hd/ui/circle/256_0", "gfx/_hd/ui/circle/256_4",
      "gfx/_hd/ui/circle/32_", "gfx/_hd/ui/circle/512_", "gfx/_hd/ui/circle/64_",
      "gfx/_hd/ui/doodads/stat_armor", "gfx/_orig/ui/doodads/stat_armor",
      "gfx/_orig/ui/doodads/stat_attack_", "gfx/_orig/ui/doodads/stat_boss",
      "gfx/_orig/ui/doodads/stat_bulldog", "gfx/_orig/ui/doodads/stat_chance",
      "gfx/_orig/ui/doodads/stat_cheap", "gfx/_orig/ui/doodads/stat_effect",
      "gfx/_orig/ui/doodads/stat_first", "gfx/_orig/ui/doodads/stat_last",
      "gfx/_orig/ui/doodads/stat_save", "gfx/_orig/ui/doodads/stat_specific",
      "gfx/_orig/ui/doodads/stat_strong", "gfx/_orig/ui/doodads/stat_unsaved",
      "gfx/_orig/ui/doodads/stat_weak", "gfx/numbers/all_", "gfx/_hd/ui/doodads/infinity_black.png",
      "gfx/_hd/ui/doodads/white_rectangle", "kite/kite-ui/img/hilight.png"}},
    {"the archer's, a hero the roads' party never hires",
     {"gfx/_hd/defenders/archer", "gfx/_orig/defenders/archer"}},
    {"a portrait's mood or look no talk, battle or result of the roads shows",
     {"gfx/_hd/ui/portraits/", "gfx/_orig/ui/portraits/", "gfx/_hd/defenders/mcguffin/g/",
      "gfx/_orig/defenders/mcguffin/g/"}},
    {"the market's and the equipment's: items, their marks, the upgrade arrow",
     {"gfx/_hd/items/", "gfx/_orig/items/", "gfx/_hd/ui/doodads/equip_",
      "gfx/_orig/ui/doodads/equip_", "gfx/_hd/ui/upgrade_arrow.png"}},
    {"a later site's or result's: a map, star, node or result bar the ford's pass does not give",
     {"maps/", "gfx/_hd/worldmap/", "gfx/_orig/worldmap/", "gfx/_hd/ui/party/titlebar_"}},
    {"the talk's people in the HD style, which the game's art does not offer the talk in",
     {"gfx/_hd/cutscenes/char/"}},
    {"another talk's, or a speaking mouth or bubble the roads' talk does not come to",
     {"gfx/_hd/cutscenes/", "gfx/_orig/cutscenes/char/", "gfx/_hd/ui/cutscene/",
      "gfx/_hd/ui/doodads/speech_bubble.png", "gfx/_orig/ui/doodads/speech_bubble.png"}},
    {"a widget picture of the UI layer that no layout the roads open uses",
     {"kite/kite-ui/img/", "gfx/_hd/ui/buttons/btn_scroll_"}},
    {"the world map's tiles in the HD style, whose map is drawn of its pieces instead",
     {"gfx/_hd/tiles/tile_overworld_"}},
    {"the locale index's flags, whose being there alone is asked (the chooser draws gfx/locales/)",
     {"locales/_flags/"}},
};

// Why no road of the table reads the picture, or null where none is named.
const ReadOnNoRoad* whyNoRoadReads(const std::string& rel) {
  for (const ReadOnNoRoad& named : READ_ON_NO_ROAD)
    for (const std::string& start : named.starts)
      if (rel.rfind(start, 0) == 0) return &named;
  return nullptr;
}

// The sizes every picture of a mod is given at, one mod a size.
constexpr double FACTORS[] = {0.125, 4.0};
constexpr const char* WINDOWS[] = {"800x600", "1920x1080"};

// One row of the table: a road driven with every picture at one size in one window.
struct PictureRow {
  size_t factor, road, window;
};

std::string pictureRowName(const PictureRow& row) {
  return std::string(FACTORS[row.factor] < 1 ? "FarSmaller" : "FarLarger") +
         pictureRoads()[row.road].id + "At" + WINDOWS[row.window];
}

std::vector<PictureRow> pictureRows() {
  std::vector<PictureRow> rows;
  for (size_t factor = 0; factor < std::size(FACTORS); ++factor)
    for (size_t road = 0; road < pictureRoads().size(); ++road)
      for (size_t window = 0; window < std::size(WINDOWS); ++window)
        rows.push_back({factor, road, window});
  return rows;
}

// As the row's name, in gtest's listing (ctest's name of the row).
void PrintTo(const PictureRow& row, std::ostream* os) { *os << pictureRowName(row); }

// Where each row keeps the mod's pictures its run read, for the table's whole: beside the
// driver, one file a row, its first line the fingerprint.
fs::path readsFile(const PictureRow& row) {
  return fs::path(EV_GAME_DRIVE).parent_path() / "tests/mod-pictures-read" /
         (pictureRowName(row) + ".txt");
}

void keepReads(const PictureRow& row, const std::set<std::string>& read) {
  const fs::path file = readsFile(row);
  fs::create_directories(file.parent_path());
  const fs::path part = file.string() + ".part" + std::to_string(::getpid());
  {
    std::ofstream out(part, std::ios::binary);
    out << madeOnce::fingerprint() << '\n';
    for (const std::string& rel : read) out << rel << '\n';
  }
  fs::rename(part, file);
}

// The reads a row kept under this fingerprint, or none.
std::optional<std::set<std::string>> keptReads(const PictureRow& row,
                                               const std::string& fingerprint) {
  std::ifstream in(readsFile(row), std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != fingerprint) return std::nullopt;
  std::set<std::string> read;
  while (std::getline(in, line))
    if (!line.empty()) read.insert(line);
  return read;
}

// The mod of every picture at the size, the rows' shared input, made once (the larger pictures
// take a while).
fs::path modOfEveryPicture(size_t factor) {
  return madeOnce::folder("mod-pictures", std::to_string(factor),
                          [factor](const fs::path& part) {
                            for (const std::string& rel : everyPicture())
                              writeScaled(ASSETS / rel, FACTORS[factor], part / "M" / rel);
                            std::ofstream(part / "M/settings.xml")
                                << "<settings><game name=\"ev1\"/></settings>";
                          }) /
         "M";
}

// Drives the row's road with its mod and checks the run; the mod's pictures it read, or none
// where the run could not be watched whole.
std::set<std::string> drivePictureRow(const PictureRow& row) {
  const PictureRoad road = pictureRoads()[row.road];
  const char* window = WINDOWS[row.window];
  const double factor = FACTORS[row.factor];
  SCOPED_TRACE(std::string(road.name) + (factor < 1 ? ", far smaller, " : ", far larger, ") +
               window);
  const testfiles::TempFolder homeTemp("evig-drive-mod-pictures");
  const fs::path home = homeTemp.path();
  if (*road.options) writeOptionsWithTheMod(home, road.options);
  const fs::path mods = home / "data/Corvanta/EmberVigil/mods";
  fs::create_directories(mods);
  fs::copy(modOfEveryPicture(row.factor), mods / "M", fs::copy_options::recursive);
  OpenedFiles opened(mods / "M");
  const DriveRun run = drive(road.steps + " -- -mod M -window " + window, home);
  std::set<std::string> read = opened.take();
  EXPECT_TRUE(opened.whole()) << "every picture the run opens is seen";
  EXPECT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
  EXPECT_EQ(run.err.find("Crashdump"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("state StateError"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(road.next), std::string::npos) << "play goes on: " << run.err;
  EXPECT_NE(run.out.find(std::string(" window=") + window), std::string::npos) << run.out;
  EXPECT_EQ(controlsOut(run.out), std::vector<std::string>()) << "every control in the window";
  const std::string mod = fs::canonical(mods / "M").string() + "/";
  const std::map<std::string, int> told = toldFiles(run.err, mod);
  for (const auto& [file, times] : told)
    EXPECT_EQ(times, 1) << file << " told once: " << run.err;
  if (factor < 1) {
    for (const std::string& file : road.tooSmall)
      EXPECT_EQ(told.count(mod + file), 1u) << file << " stood in for: " << run.err;
  }
  return read;
}

// Each stood on a picture's size less fixed margins, or on a ground whose extent placed the
// sites: a 48x32 banner plate gave a negative scale at the first banner (a crash dump) and on
// the options' controls (the error screen), the HD orbs crashed the party screen, and a small
// ground put the ford's DEFEND out of the window. Each row drives one road with every picture
// of the asset folder far smaller or far larger, in one window; the files its run opens of the
// mod are watched and kept for the table's whole (below).
class GameDriveModPictureRoads : public ::testing::TestWithParam<PictureRow> {};

TEST_P(GameDriveModPictureRoads, EveryPictureFarSmallerOrLargerPlaysAndWhatCannotServeIsToldOnce) {
  ASSERT_GT(everyPicture().size(), 500u) << "the generated assets are made";
  const std::set<std::string> read = drivePictureRow(GetParam());
  if (!::testing::Test::HasFailure()) keepReads(GetParam(), read);
}

INSTANTIATE_TEST_SUITE_P(Roads, GameDriveModPictureRoads, ::testing::ValuesIn(pictureRows()),
                         [](const ::testing::TestParamInfo<PictureRow>& info) {
                           return pictureRowName(info.param);
                         });

// The table's whole: every picture is read on some road, or named with why none does. The
// reads are those the rows kept under this build's fingerprint (ctest runs this after them);
// the rows not kept are driven here.
TEST(GameDriveModPictures, EveryPictureIsReadOnSomeRoadOrNamedWhyNone) {
  const std::vector<std::string> pictures = everyPicture();
  ASSERT_GT(pictures.size(), 500u) << "the generated assets are made";
  const std::string fingerprint = madeOnce::fingerprint();
  std::set<std::string> read;  // the mod's pictures some road read
  std::vector<PictureRow> unkept;
  for (const PictureRow& row : pictureRows()) {
    if (std::optional<std::set<std::string>> kept = keptReads(row, fingerprint))
      read.merge(*kept);
    else
      unkept.push_back(row);
  }
  // The rows not kept, driven here a few at a time (each run is a process of its own).
  std::vector<std::set<std::string>> reads(unkept.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> drivers;
  for (int k = 0; k < 4; ++k)
    drivers.emplace_back([&] {
      for (size_t i; (i = next++) < unkept.size();) reads[i] = drivePictureRow(unkept[i]);
    });
  for (std::thread& driver : drivers) driver.join();
  for (std::set<std::string>& more : reads) read.merge(more);
  std::set<std::string> named;  // the starts that name a picture no road reads
  for (const std::string& rel : pictures) {
    if (read.count(rel)) continue;
    const ReadOnNoRoad* why = whyNoRoadReads(rel);
    EXPECT_NE(why, nullptr) << rel << ": read on no road (add a road or a stop, or name why not)";
    if (why)
      for (const std::string& start : why->starts)
        if (rel.rfind(start, 0) == 0) named.insert(start);
  }
  for (const ReadOnNoRoad& list : READ_ON_NO_ROAD)
    for (const std::string& start : list.starts)
      EXPECT_EQ(named.count(start), 1u)
          << start << ": every picture it names is read on a road now";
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
