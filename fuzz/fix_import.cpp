// The import rules file over arbitrary bytes, applied as loading applies it: the bytes as the
// data file "fix_import", run by UU::fixImportXML against a fresh copy of the writer's
// fixture slot tests/data/saves/current.evg, whose result is then read back through
// SaveLoad::getSaveFromXML (which runs the rules once more on its own copy). The document, none
// or a vellum::core::Error; any other exception, or a document past a bound its input gives,
// is a finding. Run from the checkout's root, as scripts/fuzz runs it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SaveFixture.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/util/UU.h"

namespace {

using namespace com::corvanta::vexil;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const vellum::core::Ref<OmniData> hub = fuzz::saveHub();
  static const std::string slot =
      fuzz::checkoutFile("tests/data/saves/current.evg", "fix_import");
  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots.push_back("/nonexistent-fuzz-root");
  library->entries["assets/xml/fix_import.xml"] = {"TEXT", std::vector<uint8_t>(data, data + size),
                                                   ""};
  loom::Assets::registerLibrary("default", library);
  auto previous = OmniData::OMNI;
  const bool fresh = Main::need_fresh_pearl_list;
  OmniData::OMNI = hub;
  Main::need_fresh_pearl_list = false;
  try {
    auto root = Main::readSaveText(slot, "current.evg");
    if (!root) std::abort();
    const size_t before = root.print().size();
    UU::fixImportXML(root);
    // Each rule grows a colour list by at most its bound, so the document stays in
    // proportion to the rules.
    const size_t after = root.print().size();
    if (after > before + 64 * (size + 1) * (UU::MAX_COLOR_GROWTH + 1)) std::abort();
    (void)SaveLoad::getSaveFromXML(Main::readSaveText(root.print(), "current.evg"));
  } catch (const vellum::core::Error&) {
  }
  OmniData::OMNI = previous;
  Main::need_fresh_pearl_list = fresh;
  loom::Assets::unregisterLibrary("default");
  return 0;
}
