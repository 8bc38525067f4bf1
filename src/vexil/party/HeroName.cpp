#include "vexil/party/HeroName.h"

#include <utf8proc.h>

#include "kite/addons/ui/KtInputText.h"
#include "kite/addons/ui/U.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtInputText;
using kite::addons::ui::U;

std::string HeroName::shown(const std::string& name) { return U::FU_(U::toLower(name)); }

bool HeroName::showable(const std::string& name) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(name.data());
  const auto size = static_cast<utf8proc_ssize_t>(name.size());
  utf8proc_ssize_t at = 0;
  while (at < size) {
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(bytes + at, size - at, &code);
    if (n <= 0) return true;  // a byte of no character still draws a box
    switch (utf8proc_category(code)) {
      case UTF8PROC_CATEGORY_ZS:
      case UTF8PROC_CATEGORY_ZL:
      case UTF8PROC_CATEGORY_ZP:
      case UTF8PROC_CATEGORY_CC:
      case UTF8PROC_CATEGORY_CF:
        break;
      default:
        return true;
    }
    at += n;
  }
  return false;
}

void HeroName::fit(KtInputText& field) {
  field.set_forceCase(KtInputText::ALL_CASES);
  field.set_maxLength(FIELD_LENGTH);
  field.shape = [](const std::string& text) { return shown(text); };
}

}  // namespace com::corvanta::vexil
