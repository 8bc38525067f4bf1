// The UI helpers' JSON reader over arbitrary bytes. It must end with a value or a
// vellum::core::Error; any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto value = kite::addons::ui::U::parseJson(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    value.toString();
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
