// The title's version line over arbitrary bytes as assets/xml/meta.txt, read as the title
// reads it: refused over its cap, and the line shown holds no blank or control byte, no more
// of the file than the title shows, and never half a UTF-8 character at its end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vexil/screens/State_Title.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::State_Title;
  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots.push_back("/nonexistent-fuzz-root");
  library->entries[State_Title::META_ID] = {"TEXT", std::vector<uint8_t>(data, data + size), ""};
  loom::Assets::registerLibrary("default", library);
  const std::string meta = State_Title::readMeta();
  loom::Assets::unregisterLibrary("default");
  if (size > State_Title::MAX_META_BYTES && !meta.empty()) fuzz::broken("a meta over its cap");
  if (size <= State_Title::MAX_META_BYTES && meta != fuzz::text(data, size))
    fuzz::broken("the meta is not the file's");

  const std::string head = State_Title::versionLine(std::string("1.0"), "");
  const std::string line = State_Title::versionLine(std::string("1.0"), meta);
  if (line.compare(0, head.size(), head) != 0) fuzz::broken("the version part changed");
  const std::string shown = line.substr(head.size());
  if (shown.size() > State_Title::MAX_META_SHOWN) fuzz::broken("more meta shown than fits");
  for (char c : shown)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) fuzz::broken("a control byte shown");
  // A cut line ends on a whole character: its last lead byte has all its continuation bytes.
  if (shown.size() == State_Title::MAX_META_SHOWN) {
    size_t i = shown.size(), tail = 0;
    while (i > 0 && (static_cast<unsigned char>(shown[i - 1]) & 0xC0) == 0x80) --i, ++tail;
    if (i > 0) {
      const auto lead = static_cast<unsigned char>(shown[i - 1]);
      const size_t need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
      if (tail < need) fuzz::broken("half a character at the end of the line");
    }
  }
  return 0;
}
