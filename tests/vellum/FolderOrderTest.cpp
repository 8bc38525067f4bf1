// The game's folders stand on floors, ground first: a file may include its own folder and lower
// floors only, and folders on one floor stand side by side, neither including the other. So a
// folder builds, reads and tests with the ones below it alone. The build cannot see this inside
// one layer; this check does, and lists the includes that still climb, each with its reason, in
// folder-order-allowed.txt, so no new one slips in unseen while they are cut.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "vellum/FileTestUtil.h"
#include "vellum/IncludeScan.h"

namespace {

namespace fs = std::filesystem;

// Ground first; equal floors stand side by side. A new folder must be placed here.
const std::map<std::string, int> FOLDER_FLOORS = {
    {"util", 0},      {"enums", 1},     {"data", 2},    {"spells", 3}, {"items", 4},
    {"party", 5},     {"creatures", 6}, {"effects", 7}, {"battle", 8}, {"progress", 9},
    {"tutorials", 9}, {"app", 10},      {"ui", 11},     {"hud", 12},   {"screens", 13}};

// A reason a regenerated row carries until someone writes the real one.
const std::string PLACEHOLDER_REASON = "TODO why";

struct FolderOrderFindings {
  std::vector<std::string> unplaced;  // folders of the game missing from the floors
  std::vector<std::string> missing;   // climbing includes on no row, in row format
  std::vector<std::string> stale;     // rows naming no climbing include
  std::vector<std::string> badRows;   // rows without a reason or not a row at all
};

// The game folder a path below src/ stands in ("vexil/battle/X.h": "battle"), "" for none.
std::string gameFolderOf(const fs::path& belowRoot) {
  std::vector<std::string> parts;
  for (const auto& part : belowRoot) parts.push_back(part.string());
  return parts.size() >= 3 && parts[0] == "vexil" ? parts[1] : "";
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The includes of `root`/vexil that climb to a folder on the same or a higher floor, as
// "from -> to" below vexil/. Folders missing from `floors` are left to the unplaced list.
std::set<std::string> climbingIncludes(const fs::path& root,
                                       const std::map<std::string, int>& floors) {
  std::set<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root / "vexil")) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const fs::path relative = entry.path().lexically_relative(root);
    const auto own = floors.find(gameFolderOf(relative));
    if (own == floors.end()) continue;
    for (const auto& include : vellum::testing::scanIncludes(root, entry.path())) {
      const auto to = floors.find(gameFolderOf(include.target));
      if (to != floors.end() && to->first != own->first && to->second >= own->second)
        out.insert(relative.lexically_relative("vexil").generic_string() + " -> " +
                   include.target.lexically_relative("vexil").generic_string());
    }
  }
  return out;
}

// Checks the game below `root` (a tree like src/) against `floors` and the allow-list's text:
// rows "from -> to  # why" with paths below vexil/; blank lines and lines starting with '#' are
// comments. A row without a reason allows nothing.
FolderOrderFindings checkFolderOrder(const fs::path& root, const std::map<std::string, int>& floors,
                                     const std::string& allowList) {
  FolderOrderFindings found;
  for (const auto& entry : fs::directory_iterator(root / "vexil")) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && !floors.count(name)) found.unplaced.push_back(name);
  }
  std::sort(found.unplaced.begin(), found.unplaced.end());

  std::set<std::string> climbing = climbingIncludes(root, floors);
  std::istringstream rows(allowList);
  std::string text;
  for (int n = 1; std::getline(rows, text); ++n) {
    const std::string row = trimmed(text);
    if (row.empty() || row[0] == '#') continue;
    const std::string at = "line " + std::to_string(n) + ": ";
    const auto hash = row.find('#');
    const std::string include = trimmed(row.substr(0, hash));
    const auto arrow = include.find(" -> ");
    if (arrow == std::string::npos || trimmed(include.substr(0, arrow)).empty() ||
        trimmed(include.substr(arrow + 4)).empty()) {
      found.badRows.push_back(at + "not \"file -> header  # why\": " + row);
      continue;
    }
    const std::string why = hash == std::string::npos ? "" : trimmed(row.substr(hash + 1));
    if (why.empty() || why == PLACEHOLDER_REASON) {
      found.badRows.push_back(at + "no reason: " + include);
      continue;
    }
    const std::string key =
        trimmed(include.substr(0, arrow)) + " -> " + trimmed(include.substr(arrow + 4));
    if (climbing.erase(key) == 0) found.stale.push_back(at + "stale: remove it: " + key);
  }
  for (const auto& include : climbing)
    found.missing.push_back(include + "  # " + PLACEHOLDER_REASON);
  return found;
}

std::string oneALine(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += "\n" + item;
  return out;
}

fs::path allowListPath() {
  return fs::path(EV_SOURCE_DIR) / "tests" / "vellum" / "folder-order-allowed.txt";
}

FolderOrderFindings checkTheGame() {
  return checkFolderOrder(fs::path(EV_SOURCE_DIR) / "src", FOLDER_FLOORS,
                          vellum::testing::readText(allowListPath()));
}

TEST(FolderOrder, NoFileIncludesAHigherFolder) {
  ASSERT_TRUE(fs::is_regular_file(allowListPath())) << allowListPath();
  const FolderOrderFindings found = checkTheGame();
  EXPECT_TRUE(found.unplaced.empty())
      << "folders of src/vexil to place in FolderOrderTest's floors:" << oneALine(found.unplaced);
  EXPECT_TRUE(found.missing.empty())
      << "includes of a folder on the same or a higher floor; cut them, or give each row a reason "
         "and add it to "
      << allowListPath().generic_string() << ":" << oneALine(found.missing);
}

TEST(FolderOrder, EveryAllowedIncludeStillExists) {
  ASSERT_TRUE(fs::is_regular_file(allowListPath())) << allowListPath();
  const FolderOrderFindings found = checkTheGame();
  EXPECT_TRUE(found.stale.empty())
      << allowListPath().generic_string() << ":" << oneALine(found.stale);
  EXPECT_TRUE(found.badRows.empty())
      << allowListPath().generic_string() << ":" << oneALine(found.badRows);
}

TEST(FolderOrder, TheCheckSeesEveryWayUpwards) {
  const testfiles::TempFolder root("folder-order");
  const fs::path game = root / "vexil";
  for (const char* dir :
       {"util", "data", "items", "battle", "progress", "tutorials", "party", "creatures", "lore"})
    fs::create_directories(game / dir);
  std::ofstream(game / "util" / "A.cpp") << "#include \"vexil/data/B.h\"\n";
  std::ofstream(game / "data" / "B.h") << "#include <vector>\n#include \"vexil/util/A.h\"\n";
  std::ofstream(game / "items" / "C.cpp") << "#include \"../battle/D.h\"\n";
  std::ofstream(game / "battle" / "D.h") << "\n";
  std::ofstream(game / "progress" / "E.cpp") << "// #include \"vexil/battle/D.h\"\n"
                                             << "#include \"vexil/tutorials/F.h\"\n";
  std::ofstream(game / "party" / "G.cpp") << "#include \"vexil/creatures/H.h\"\n";
  const std::string allowList =
      "# how to regenerate\n"
      "## party\n"
      "party/G.cpp -> creatures/H.h  # the party shows its creatures; to be cut\n"
      "\n"
      "util/A.cpp -> effects/Gone.h  # gone since\n"
      "data/B.h -> util/A.h  # no longer upward\n"
      "progress/E.cpp -> tutorials/F.h\n"
      "items/C.cpp -> battle/D.h  # TODO why\n"
      "util/A.cpp  # not a row\n";

  const FolderOrderFindings found = checkFolderOrder(root, FOLDER_FLOORS, allowList);
  EXPECT_EQ(found.unplaced, std::vector<std::string>{"lore"});
  EXPECT_EQ(found.missing, (std::vector<std::string>{"items/C.cpp -> battle/D.h  # TODO why",
                                                     "progress/E.cpp -> tutorials/F.h  # TODO why",
                                                     "util/A.cpp -> data/B.h  # TODO why"}));
  EXPECT_EQ(found.stale,
            (std::vector<std::string>{"line 5: stale: remove it: util/A.cpp -> effects/Gone.h",
                                      "line 6: stale: remove it: data/B.h -> util/A.h"}));
  EXPECT_EQ(found.badRows, (std::vector<std::string>{
                               "line 7: no reason: progress/E.cpp -> tutorials/F.h",
                               "line 8: no reason: items/C.cpp -> battle/D.h",
                               "line 9: not \"file -> header  # why\": util/A.cpp  # not a row"}));
}

}  // namespace
