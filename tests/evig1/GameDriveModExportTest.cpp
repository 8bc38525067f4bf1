// The save menu's "Export a new mod", played under the game driver in new user folders: what
// the new mod folder holds, file by file, against the game's own asset folder, and what a
// modder is told who edits its files by hand and starts the game with it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameDriveRun.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

using gameDriveRun::DriveRun;
using gameDriveRun::drive;
using gameDriveRun::slurp;

// The mods menu's export with every kind it offers ticked (the data is ticked already), the
// name left empty, then the end's dialog.
const char* const EXPORT_ALL =
    "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 60 "
    "--click btn_saves --until State_SaveMenu --frames 30 --click btn_mods --frames 30 --click "
    "radios:export --frames 5 --click btn_affirm --frames 30 --click btn_affirm --frames 30 "
    "--click choice_1 --frames 5 --click choice_2 --frames 5 --click choice_3 --frames 5 --click "
    "btn_affirm --frames 600 --texts -- -nosplash -window 800x600";

// Folders of the asset folder no ticked kind takes: the cutscenes' art and the sound effects
// (kinds the menu does not offer), the pictures of no style, and the engine's own pictures,
// whose ids are not the asset folder's.
const char* const LEFT_OUT[] = {"gfx/_hd/cutscenes/", "gfx/_orig/cutscenes/", "audio/sfx/",
                                "gfx/locales/",       "gfx/numbers/",         "kite/"};

std::vector<std::string> filesBelow(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(root).string());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(GameDriveModExport, EveryTickedKindIsCopiedWholeFontsAmongThemWithNoComplaint) {
  const testfiles::TempFolder home("evig-mod-export");
  const DriveRun run = drive(EXPORT_ALL, home);
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.err;
  ASSERT_NE(run.out.find("\"Mod exported\""), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("mod export"), std::string::npos) << "every file copies: " << run.err;

  const fs::path assets = fs::path(EV_SOURCE_DIR) / "assets";
  const fs::path mod = home / "data/Corvanta/EmberVigil/mods/untitled";
  std::vector<std::string> expected = {"icon.png", "settings.xml"};
  for (const std::string& file : filesBelow(assets))
    if (std::none_of(std::begin(LEFT_OUT), std::end(LEFT_OUT),
                     [&](const char* folder) { return file.rfind(folder, 0) == 0; }))
      expected.push_back(file);
  std::sort(expected.begin(), expected.end());
  ASSERT_TRUE(std::count_if(expected.begin(), expected.end(), [](const std::string& f) {
                return f.rfind("fonts/", 0) == 0;
              }) > 0)
      << "the content holds the game's fonts";

  const std::vector<std::string> exported = filesBelow(mod);
  std::vector<std::string> missing, extra;
  std::set_difference(expected.begin(), expected.end(), exported.begin(), exported.end(),
                      std::back_inserter(missing));
  std::set_difference(exported.begin(), exported.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  EXPECT_EQ(missing, std::vector<std::string>{});
  EXPECT_EQ(extra, std::vector<std::string>{});
  for (const std::string& file : exported) {
    if (file == "icon.png" || file == "settings.xml") continue;
    EXPECT_TRUE(slurp(mod / file) == slurp(assets / file)) << file << " is copied as it is";
  }
}


void writeText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::trunc) << text;
}

// The exported options file edited by hand: a volume that is no number (and one out of its
// range) gives way to the game's own defaults, told once by the mod's file and the value and by
// one notice, and the game plays and keeps usable values; the same file cut short is told on stderr and on the title by the mod's file, the
// game's own options stand in whole, and play goes on.
TEST(GameDriveModExport, AModsOptionsEditedByHandAreToldByTheModsFile) {
  const testfiles::TempFolder home("evig-mod-options");
  const DriveRun exported = drive(EXPORT_ALL, home);
  ASSERT_EQ(WEXITSTATUS(exported.status), 0) << exported.err;
  const fs::path user = home / "data/Corvanta/EmberVigil";
  const fs::path pc = user / "mods/untitled/xml/options/pc.xml";
  const fs::path saved = user / "saves/untitled/options.xml";
  std::string text = slurp(pc);
  for (auto [from, to] : {std::pair<std::string, std::string>{"<music f=\"0.8\"", "<music f=\"loud\""},
                          {"<sfx f=\"0.8\"", "<sfx f=\"7\""}}) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  writeText(pc, text);

  // The mod keeps its own saves: its first start asks for the language.
  const char* const START =
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --read "
      "Popup_Confirmation btn_affirm --report -- -nosplash -mod untitled";
  const DriveRun played = drive(START, home);
  ASSERT_TRUE(WIFEXITED(played.status));
  ASSERT_EQ(WEXITSTATUS(played.status), 0) << played.err;
  const std::string told = pc.string() +
                           ": element options.audio.volume.music: \"loud\" is no number; the "
                           "game's own used in its place\n";
  EXPECT_NE(played.err.find(told), std::string::npos) << played.err;
  size_t lines = 0;
  for (size_t at = played.err.find(pc.string()); at != std::string::npos;
       at = played.err.find(pc.string(), at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << played.err;
  EXPECT_NE(played.out.find("sound music=0.8 sfx=0.8 "), std::string::npos) << played.out;
  EXPECT_EQ(slurp(saved).find("NaN"), std::string::npos);

  fs::remove(saved);
  writeText(pc, text.substr(0, text.size() / 2));
  const DriveRun cut = drive(
      "--until State_Title --read Popup_Confirmation btn_affirm --click btn_saves --until "
      "State_SaveMenu -- -nosplash -mod untitled",
      home);
  ASSERT_TRUE(WIFEXITED(cut.status));
  EXPECT_EQ(WEXITSTATUS(cut.status), 0) << cut.out << cut.err;
  EXPECT_EQ(cut.err.find("Crashdump"), std::string::npos) << cut.err;
  EXPECT_NE(cut.err.find(pc.string() + ": "), std::string::npos) << cut.err;
  EXPECT_NE(cut.out.find("untitled/xml/options/pc.xml could not be used"), std::string::npos)
      << "on the title: " << cut.out;
  EXPECT_NE(cut.out.find("state State_SaveMenu"), std::string::npos) << "and play goes on";
  EXPECT_EQ(cut.err.find("\"loud\" is no number"), std::string::npos)
      << "nothing of the cut file is read: " << cut.err;
}

}  // namespace
