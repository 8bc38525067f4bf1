// The user's options file over arbitrary bytes, laid over a small defaults tree of every type:
// the tree's values or a vellum::core::Error, and a tree that still writes and reads back; the
// file with one value written into its text (a refused window size replaced) is none or still
// reads, holding that value; any other exception or a crash is a finding.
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
  if (const auto mended = OptionsData::withValue(text, "options.xml", "video.screen.size",
                                                 "800,600")) {
    auto third = vellum::core::make<OptionsData>(
        vellum::xml::XmlElement::parse(DEFAULTS, "defaults.xml"), true);
    try {
      third->loadUserText(*mended, "options.xml");
    } catch (const vellum::core::Error&) {
      // A file too large or with a value past its cap stays so.
      return 0;
    }
    if (third->getString("video.screen.size") != "800,600") __builtin_trap();
  }
  return 0;
}
