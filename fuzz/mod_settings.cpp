// A mod's settings file over arbitrary bytes, read as the start-up and the installer read it:
// the check of the game, the tidied read and its fallback switch. Each must end in a result
// or a vellum::core::Error; any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"
#include "vexil/util/UU.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::UU;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    (void)UU::checkModSettingsText(text, "settings.xml");
  } catch (const vellum::core::Error&) {
  }
  try {
    auto root = UU::readModSettings(text, "settings.xml");
    if (root && root.hasElement("fallback"))
      (void)kite::addons::ui::U::xml_bool(root.element("fallback"), "value", true);
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
