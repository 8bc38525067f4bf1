// The layers stand on each other in one order (platform, engine, localisation, dialogue, the
// game, the first game): a file may include its own layer and lower ones only.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folders under src/ and their layer's rank; vellum and loom are the platform's two halves.
const std::map<std::string, int> RANK = {{"vellum", 0},   {"loom", 0},  {"kite", 1}, {"lexicon", 2},
                                         {"colloquy", 3}, {"vexil", 4}, {"evig1", 5}};

// "file:line includes folder" for every include of a higher layer below `root`.
std::vector<std::string> violations(const fs::path& root) {
  std::vector<std::string> out;
  const std::regex include(R"(^\s*#\s*include\s*[<"]([A-Za-z0-9_]+)/)");
  for (const auto& [folder, rank] : RANK) {
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        auto target = RANK.find(m[1].str());
        if (target != RANK.end() && target->second > rank)
          out.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(n) +
                        " includes " + m[1].str());
      }
    }
  }
  return out;
}

TEST(Layering, NoFileIncludesAHigherLayer) {
  const fs::path src = fs::path(EV_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src / "kite")) << src;
  const auto found = violations(src);
  std::string list;
  for (const auto& v : found) list += "\n  " + v;
  EXPECT_TRUE(found.empty()) << "includes of a higher layer:" << list;
}

TEST(Layering, TheCheckSeesAnInclusionUpwards) {
  const fs::path root = fs::path(testing::TempDir()) / "layering_check";
  fs::remove_all(root);
  fs::create_directories(root / "kite" / "math");
  fs::create_directories(root / "vellum");
  std::ofstream(root / "kite" / "math" / "Fine.h") << "#include \"vellum/core/Ref.h\"\n";
  std::ofstream(root / "vellum" / "Bad.cpp") << "// a comment\n  #include \"kite/KtG.h\"\n";
  EXPECT_EQ(violations(root), (std::vector<std::string>{"vellum/Bad.cpp:2 includes kite"}));
  fs::remove_all(root);
}

}  // namespace
