// The loader's enemy, stat, hidden-flavour and hotkey steps over arbitrary bytes: the text is
// handed to each step as its table, the plus enemies after the normal ones. Every step must
// end in data or a vellum::core::Error; any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/DataLoader.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"

namespace {

using com::corvanta::vexil::DataLoader;
using vellum::xml::XmlElement;

class FuzzLoader : public DataLoader {
 public:
  void run(const std::string& id, const XmlElement& table, const std::function<void()>& body) {
    try {
      runStep(id, table, id + ".xml", body);
    } catch (const vellum::core::Error&) {
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace com::corvanta::vexil;
  const std::string text(reinterpret_cast<const char*>(data), size);
  XmlElement root;
  try {
    root = XmlElement::parse(text, "table.xml").firstElement();
  } catch (const vellum::core::Error&) {
    return 0;
  }
  if (!root) return 0;
  auto hub = vellum::core::make<OmniData>();
  OmniData::OMNI = hub;
  auto loader = vellum::core::make<FuzzLoader>();
  loader->omni = hub;
  loader->run("enemy", root, [&] { loader->_bakeEnemyGraphics(false); });
  loader->run("enemy_plus", root, [&] { loader->_bakeEnemyGraphics(true); });
  loader->run("stats", root, [&] { loader->_bakeStats(); });
  loader->run("defender_skills", root, [&] { loader->bakeHiddenFlavors(); });
  loader->run("hotkeys", root, [&] { loader->_bakeHotKeys(); });
  OmniData::OMNI = nullptr;
  return 0;
}
