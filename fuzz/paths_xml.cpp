// The default-folders reader over arbitrary bytes: every kind must end in a folder text or a
// vellum::core::Error; any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/core/Error.h"
#include "vexil/util/UU.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* kind : {"save", "mods", "mod", "documents"}) {
    try {
      (void)com::corvanta::vexil::UU::readDefaultPath(text, "paths.xml", kind);
    } catch (const vellum::core::Error&) {
    }
  }
  return 0;
}
