// The action file over arbitrary bytes, read and loaded into a fresh manager as the game does at
// start-up: reading must end in sets or a vellum::core::Error, the sets must answer by name,
// and their export must read back as the same number of sets.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "kite/input/actions/ActionFile.h"
#include "kite/input/actions/KtActionManager.h"
#include "vellum/core/Error.h"

using namespace kite::input::actions;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto doc = ActionFile::read(text, "actions.json");
    auto manager = vellum::core::make<KtActionManager>();
    int32_t added = manager->initFromJSON(doc, nullptr, nullptr);
    if (added != manager->get_numSets()) fuzz::broken("a set counted but not added");
    if (added > static_cast<int32_t>(ActionFile::MAX_SETS)) fuzz::broken("more sets than the cap");
    for (int32_t i = 0; i < added; ++i) {
      auto set = manager->getSet(i);
      if (manager->getSetIndex(set->name) > i) fuzz::broken("a name found past its set");
      if (!set->digitalActions || !set->analogActions) fuzz::broken("a set with a missing list");
      if (set->digitalActions->size() > ActionFile::MAX_ACTIONS) fuzz::broken("too many actions");
    }
    manager->activateSet(added - 1, KtInputDevice::ALL);
    manager->update();
    // What the manager writes it reads back as the same sets.
    auto copy = vellum::core::make<KtActionManager>();
    if (copy->initFromJSON(ActionFile::read(manager->exportToJSON(), "export.json"), nullptr,
                           nullptr) != added)
      fuzz::broken("an export read back as other sets");
    copy->destroy();
    if (added > 0) manager->removeSet(manager->getSet(0));
    manager->destroy();
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
