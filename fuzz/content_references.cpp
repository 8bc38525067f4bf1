// The cross-table references of the data check over arbitrary bytes: over the game's data read
// from the checkout as the data check reads it, the input stands in turn for the bonus missions,
// the map index and a battle map, and every name they give is followed into the other tables.
// Everything must end in lines and warnings or a vellum::core::Error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/ContentReferences.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"

namespace {

using com::corvanta::vexil::OmniData;

struct Checked {
  vellum::core::Ref<loom::AssetLibrary> library;
  vellum::core::Ref<OmniData> hub;
};

// Made once a process: the data takes a while to read, and no input should pay for it.
Checked& checked() {
  static Checked c = [] {
    using vellum::core::Trace;
    Trace::set([](const vellum::core::Dynamic&, const Trace::PosInfos*) {});
    Checked made;
    made.library = vellum::core::make<loom::AssetLibrary>();
    made.library->roots = loom::AssetLibrary::defaultRoots();
    try {
      made.hub = com::corvanta::vexil::DataCheck::startUp(made.library)->_omni;
    } catch (const vellum::core::Error& e) {
      std::fprintf(stderr, "fuzz: the game's data did not load: %s\n", e.what());
      std::abort();
    }
    return made;
  }();
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  checked();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Checked& c = checked();
  loom::Assets::registerLibrary("default", c.library);
  OmniData::OMNI = c.hub;
  const std::vector<uint8_t> bytes(data, data + size);
  for (const char* id :
       {"assets/xml/bonus.xml", "assets/maps/index.xml", "assets/maps/thorn_weir.xml"}) {
    c.library->entries[id] = {"TEXT", bytes, ""};
    std::vector<std::string> warnings;
    try {
      const std::vector<std::string> lines =
          com::corvanta::vexil::ContentReferences::missing(*c.hub, &warnings);
      for (const auto& line : lines)
        if (line.empty()) fuzz::broken("an empty line");
    } catch (const vellum::core::Error&) {
    }
    c.library->entries.erase(id);
  }
  return 0;
}
