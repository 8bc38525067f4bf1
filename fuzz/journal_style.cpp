// The journal's style file over arbitrary bytes: text styles with their inheritance and link
// colours. Everything must end in a filled style map or a vellum::core::Error; any other
// exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/data/JournalData.h"
#include "vexil/data/JournalLinkStyle.h"
#include "vexil/data/JournalTextStyle.h"

using com::corvanta::vexil::JournalData;
using com::corvanta::vexil::JournalLinkStyle;
using com::corvanta::vexil::JournalTextStyle;
using vellum::xml::XmlElement;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XmlElement root = fuzz::xmlRoot(data, size);
  if (!root) return 0;
  auto journal = vellum::core::make<JournalData>();
  try {
    journal->setupStyles(root);
  } catch (const vellum::core::Error&) {
  }
  if (!journal->styles) __builtin_trap();
  for (const auto& [name, style] : *journal->styles) {
    auto text = vellum::core::cast<JournalTextStyle>(style);
    auto link = vellum::core::cast<JournalLinkStyle>(style);
    // Each entry is one kind, under its kind's prefix.
    if (!text == !link) __builtin_trap();
    if (name.rfind(text ? "text:" : "link:", 0) != 0) __builtin_trap();
    if (text && text->align.empty()) __builtin_trap();
  }
  journal->destroy();
  return 0;
}
