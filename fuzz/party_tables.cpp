// The class, skill, hero, culture and colour steps of the data loader over arbitrary bytes,
// each served the input as its table: the step fills the hub or raises vellum::core::Error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vexil/app/DataLoader.h"
#include "vexil/data/OmniData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::DataLoader;
  const std::vector<uint8_t> bytes(data, data + size);
  const std::pair<const char*, void (DataLoader::*)()> steps[] = {
      {"assets/xml/defender.xml", &DataLoader::bakeCharClasses},
      {"assets/xml/defender_skills.xml", &DataLoader::bakeSkills},
      {"assets/xml/heroes.xml", &DataLoader::bakeHeroes},
      {"assets/xml/names.xml", &DataLoader::bakeCultures},
      {"assets/xml/entities/colors.xml", &DataLoader::bakeColors}};
  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots.push_back("/nonexistent-fuzz-root");
  loom::Assets::registerLibrary("default", library);
  for (const auto& [file, step] : steps) {
    library->entries.clear();
    library->entries[file] = {"TEXT", bytes, ""};
    auto hub = vellum::core::make<com::corvanta::vexil::OmniData>();
    auto loader = vellum::core::make<DataLoader>(hub);
    try {
      // Classes first, so the skill step has classes to hand its trees to.
      if (step == &DataLoader::bakeSkills) {
        library->entries["assets/xml/defender.xml"] = {"TEXT", bytes, ""};
        try {
          loader->bakeCharClasses();
        } catch (const vellum::core::Error&) {
        }
      }
      ((*loader).*step)();
    } catch (const vellum::core::Error&) {
    }
  }
  loom::Assets::unregisterLibrary("default");
  return 0;
}
