// The level-up tables over arbitrary bytes, served as the class table and as the experience
// table of a minimal defender data: a table or a vellum::core::Error, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vexil/party/LevelUpTable.h"

namespace {

void put(loom::AssetLibrary& library, const std::string& id, const std::string& text) {
  library.entries[id] = {"TEXT", std::vector<uint8_t>(text.begin(), text.end()), ""};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (int asExp = 0; asExp < 2; ++asExp) {
    auto library = vellum::core::make<loom::AssetLibrary>();
    // No roots of its own: only the tables below.
    library->roots.push_back("/nonexistent-fuzz-root");
    put(*library, "assets/xml/defender.xml",
        "<d><level_cap value=\"4\"/><class_data><class_entry id=\"c\"/></class_data></d>");
    put(*library, "assets/tables/exp.tsv", asExp ? text : "level\texp_add\n1\t1");
    put(*library, "assets/tables/recruit.tsv", "recruit_round\n1");
    put(*library, "assets/tables/c.tsv", asExp ? "hp\n1" : text);
    loom::Assets::registerLibrary("default", library);
    try {
      auto table = vellum::core::make<com::corvanta::vexil::LevelUpTable>();
      (void)table->getStats("c", 2);
      (void)table->getBoostStats("c", 1);
      (void)table->getExpForLevel(3);
    } catch (const vellum::core::Error&) {
    }
  }
  loom::Assets::unregisterLibrary("default");
  return 0;
}
