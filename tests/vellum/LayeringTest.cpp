// The layers stand on each other in one order (platform, engine, UI layer, localisation,
// dialogue and entity skins side by side, the game, the first game): a file may include its own
// layer and lower ones only. The build refuses an upward include rooted at src/ (each layer sees
// only its own and the lower layers' include trees); this check also sees includes written relative
// to the including file ("../vexil/X.h"), which the compiler finds beside the source.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "vellum/IncludeScan.h"

namespace {

namespace fs = std::filesystem;

struct Layer {
  const char* folder;  // below src/
  const char* name;
  int rank;
};

// Longest folder first, so the UI layer and the entity skins are told from the engine they
// stand in.
const std::vector<Layer> LAYERS = {{"kite/addons/ui", "kite_ui", 2},
                                   {"kite/editors", "kite_editors", 3},
                                   {"vellum", "platform", 0},
                                   {"loom", "platform", 0},
                                   {"kite", "kite", 1},
                                   {"lexicon", "lexicon", 3},
                                   {"colloquy", "colloquy", 3},
                                   {"vexil", "vexil", 4},
                                   {"evig1", "evig1", 5}};

const Layer* layerOf(const fs::path& relative) {
  const std::string text = relative.generic_string();
  for (const Layer& layer : LAYERS) {
    const std::string folder = layer.folder;
    if (text.compare(0, folder.size(), folder) == 0 && text.size() > folder.size() &&
        text[folder.size()] == '/')
      return &layer;
  }
  return nullptr;
}

// "file:line includes layer" for every include of a layer not below the file's own.
std::vector<std::string> violations(const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const fs::path relative = entry.path().lexically_relative(root);
    const Layer* own = layerOf(relative);
    if (!own) continue;
    for (const auto& include : vellum::testing::scanIncludes(root, entry.path())) {
      const Layer* to = layerOf(include.target);
      if (to && to->name != std::string(own->name) && to->rank >= own->rank)
        out.push_back(relative.generic_string() + ":" + std::to_string(include.line) +
                      " includes " + to->name);
    }
  }
  std::sort(out.begin(), out.end());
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

TEST(Layering, TheCheckSeesEveryWayUpwards) {
  const testfiles::TempFolder root("layering-check");
  for (const char* dir : {"kite/math", "kite/addons/ui", "vellum", "lexicon", "colloquy", "vexil"})
    fs::create_directories(root / dir);
  std::ofstream(root / "vexil" / "Game.h") << "\n";
  std::ofstream(root / "kite" / "math" / "Fine.h") << "#include \"vellum/core/Ref.h\"\n";
  std::ofstream(root / "vellum" / "Bad.cpp") << "// a comment\n  #include \"kite/KtG.h\"\n";
  std::ofstream(root / "kite" / "math" / "Up.cpp") << "#include \"kite/addons/ui/U.h\"\n"
                                                   << "#include \"../../vexil/Game.h\"\n";
  std::ofstream(root / "kite" / "addons" / "ui" / "Fine.cpp") << "#include \"U.h\"\n"
                                                              << "#include <kite/KtG.h>\n";
  std::ofstream(root / "colloquy" / "Side.cpp") << "#include \"lexicon/Lexicon.h\"\n"
                                                << "#include \"kite/addons/ui/U.h\"\n";
  EXPECT_EQ(violations(root),
            (std::vector<std::string>{
                "colloquy/Side.cpp:1 includes lexicon", "kite/math/Up.cpp:1 includes kite_ui",
                "kite/math/Up.cpp:2 includes vexil", "vellum/Bad.cpp:2 includes kite"}));
}

}  // namespace
