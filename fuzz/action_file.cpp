// The action file over arbitrary bytes, read and loaded into a fresh manager as the game does at
// start-up: reading must end in sets or a vellum::core::Error, and the sets must answer by name.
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
      if (set->digitalActions->size() > ActionFile::MAX_ACTIONS) fuzz::broken("too many actions");
    }
    manager->activateSet(added - 1, KtInputDevice::ALL);
    manager->update();
    manager->destroy();
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
