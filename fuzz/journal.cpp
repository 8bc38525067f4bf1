// The journal's pages over arbitrary bytes: entries by name, the index tabs and the bounds on
// pages, items and texts. Everything must end in a filled page map or a vellum::core::Error;
// any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/data/JournalData.h"

using com::corvanta::vexil::JournalData;
using kite::addons::ui::U;
using vellum::xml::XmlElement;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XmlElement root = fuzz::xmlRoot(data, size);
  if (!root) return 0;
  auto journal = vellum::core::make<JournalData>();
  try {
    journal->setupJournal(root);
  } catch (const vellum::core::Error&) {
    // Refused whole: nothing was built.
    if (journal->entries) __builtin_trap();
    return 0;
  }
  int32_t last = INT32_MIN;
  for (const XmlElement& index : journal->getIndexes()) {
    int32_t position = U::xml_i(index, "position");
    if (position < last) __builtin_trap();
    last = position;
    // Stored under its own name (a page "index:x" lists too: its second part is "index").
    const std::string name =
        U::xml_str(index, "category", true) + ":" + U::xml_str(index, "page", true);
    if (journal->getEntry(name).print() != index.print()) __builtin_trap();
  }
  journal->destroy();
  return 0;
}
