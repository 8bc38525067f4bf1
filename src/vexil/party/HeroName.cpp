#include "vexil/party/HeroName.h"

#include <utf8proc.h>

#include "kite/addons/ui/KtInputText.h"
#include "kite/addons/ui/U.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtInputText;
using kite::addons::ui::U;

namespace {

// Whether the character draws nothing: a blank, a line or paragraph break, a control or a
// format character.
bool blank(utf8proc_int32_t code) {
  switch (utf8proc_category(code)) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
      return true;
    default:
      return false;
  }
}

// The bytes from the first character that draws to the end of the last; a byte of no
// character still draws a box.
std::string trimmed(const std::string& name) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(name.data());
  const auto size = static_cast<utf8proc_ssize_t>(name.size());
  utf8proc_ssize_t begin = -1, end = 0;
  for (utf8proc_ssize_t at = 0; at < size;) {
    utf8proc_int32_t code = 0;
    utf8proc_ssize_t n = utf8proc_iterate(bytes + at, size - at, &code);
    const bool draws = n <= 0 || !blank(code);
    if (n <= 0) n = 1;
    if (draws) {
      if (begin < 0) begin = at;
      end = at + n;
    }
    at += n;
  }
  if (begin < 0) return std::string();
  return name.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

}  // namespace

std::string HeroName::shown(const std::string& name) { return U::FU_(U::toLower(name)); }

std::string HeroName::kept(const std::string& name) { return shown(trimmed(name)); }

bool HeroName::showable(const std::string& name) { return !trimmed(name).empty(); }

void HeroName::fit(KtInputText& field) {
  field.set_forceCase(KtInputText::ALL_CASES);
  field.set_maxLength(FIELD_LENGTH);
  field.shape = [](const std::string& text) { return shown(text); };
}

}  // namespace com::corvanta::vexil
