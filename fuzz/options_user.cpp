// The user's options file over arbitrary bytes, laid over a small defaults tree of every type:
// the tree's values or a vellum::core::Error, and a tree that still writes and reads back; any
// other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/data/OptionsData.h"

namespace {

constexpr const char* DEFAULTS =
    "<options><video><fullscreen b=\"false\"/><screen><size pt=\"1280,720\"/></screen>"
    "<mouse s=\"fancy\" choices=\"fancy,system\"/></video><audio><volume>"
    "<music f=\"0.8\" range=\"0,1\" step=\"0.05\"/></volume></audio><count i=\"3\"/>"
    "<both s=\"own\"><inner b=\"true\"/></both></options>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::OptionsData;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto tree = vellum::core::make<OptionsData>(
      vellum::xml::XmlElement::parse(DEFAULTS, "defaults.xml"), true);
  try {
    tree->loadUserText(text, "options.xml");
  } catch (const vellum::core::Error&) {
  }
  const std::string written = tree->userValuesToXMLString();
  auto again = vellum::core::make<OptionsData>(
      vellum::xml::XmlElement::parse(DEFAULTS, "defaults.xml"), true);
  try {
    again->loadUserText(written, "options.xml");
  } catch (const vellum::core::Error&) {
    __builtin_trap();  // what the tree writes must read back
  }
  return 0;
}
