// A save slot's text over arbitrary bytes, as the main class reads a slot: a "data" element or
// nothing; any exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vexil/app/Main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto slot = com::corvanta::vexil::Main::readSaveText(text, "SAVE_SLOT_1.evg");
  if (slot) {
    for (const auto& section : slot.elements()) (void)section.attributes();
  }
  return 0;
}
