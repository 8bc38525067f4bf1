// The asset manifest reader over arbitrary bytes: it must return records or raise the
// system's error, never crash, and what it returns must survive a write and a second read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "evig1/AssetManifest.h"
#include "vellum/core/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    auto records = AssetManifest::read(text, "manifest");
    if (AssetManifest::read(AssetManifest::write(records), "manifest") != records) std::abort();
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
