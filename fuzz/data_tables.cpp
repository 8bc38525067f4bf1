// The game's data tables over arbitrary bytes: the document parsed as a data file and handed,
// as the bake would hand it, to every step body that reads the art styles, effects, tutorials,
// tips, cutscene titles, puppets and the journal. Everything must end in a filled hub or a
// vellum::core::Error; any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/DataLoader.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/PuppetEntry.h"
#include "vexil/data/JournalData.h"
#include "vexil/data/OmniData.h"
#include "vexil/util/GameInfo.h"

namespace {

using com::corvanta::vexil::DataLoader;
using com::corvanta::vexil::JournalData;
using com::corvanta::vexil::OmniData;
using com::corvanta::vexil::PuppetEntry;
using vellum::xml::XmlElement;

template <typename F>
void guarded(F body) {
  try {
    body();
  } catch (const vellum::core::Error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vellum::core::Ref<OmniData> hub = [] {
    com::corvanta::vexil::GameInfo::GAME_NUMBER = 1;
    return vellum::core::make<OmniData>();
  }();
  XmlElement root = fuzz::xmlRoot(data, size);
  if (!root) return 0;
  auto loader = vellum::core::make<DataLoader>(hub, nullptr);
  auto body = [&](void (DataLoader::*step)()) {
    loader->myXML = root;
    guarded([&] { ((*loader).*step)(); });
  };
  body(&DataLoader::_bakeGraphics);
  body(&DataLoader::_bakeEffectGraphics);
  body(&DataLoader::_bakeEffects);
  body(&DataLoader::_bakeTutorials);
  body(&DataLoader::_bakeTips);
  body(&DataLoader::_bakeCutscenes);
  guarded([&] {
    auto journal = vellum::core::make<JournalData>();
    guarded([&] { journal->setupStyles(root); });
    journal->setupJournal(root);
  });
  for (const XmlElement& e : root.elements("puppet")) guarded([&] { PuppetEntry::fromXML(e); });
  return 0;
}
