// The map index's site order over arbitrary bytes: a list whose entry at each position has that
// site id and no more entries than the highest id allowed, or an error; a crash, an escaping
// non-error exception or an oversized list is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/core/Error.h"
#include "vexil/data/IndexData.h"
#include "vexil/app/Main.h"
#include "vexil/util/StructStringIntPair.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::IndexData;
  using com::corvanta::vexil::Main;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto list = Main::readPearlVector(text, "index.xml");
    if (!list || list->size() > static_cast<size_t>(IndexData::MAX_PEARL_ID) + 1) __builtin_trap();
    for (size_t i = 0; i < list->size(); ++i)
      if ((*list)[i] && (*list)[i]->val != static_cast<int32_t>(i)) __builtin_trap();
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
