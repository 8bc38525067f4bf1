#include "vexil/UU.h"

#include <utf8proc.h>

#include "vexil/LexiconEx.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"

namespace com::corvanta::vexil {

namespace {

// Bytes of the first character; a byte that starts no valid character counts alone.
size_t firstLength(const std::string& text) {
  if (text.empty()) return 0;
  utf8proc_int32_t cp;
  auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                            static_cast<utf8proc_ssize_t>(text.size()), &cp);
  return n > 0 ? static_cast<size_t>(n) : 1;
}

template <typename F>
std::string mapCase(const std::string& text, F map) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    utf8proc_int32_t cp;
    auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                              static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
    if (n <= 0) {
      // Not UTF-8: passed on as it is.
      out += text[pos++];
      continue;
    }
    utf8proc_uint8_t buf[4];
    auto len = utf8proc_encode_char(map(cp), buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
    pos += static_cast<size_t>(n);
  }
  return out;
}

}  // namespace

std::string UU::upperText(const std::string& text) {
  return mapCase(text, utf8proc_toupper);
}

std::string UU::lowerText(const std::string& text) {
  return mapCase(text, utf8proc_tolower);
}

std::string UU::sysTxt(const std::string& key, const std::string& caseOption, bool safe) {
  auto text = Main::OMNI->LOCALE_DATA->get(key, std::string("ui"), safe);
  std::string result = text ? *text : std::string();
  if (caseOption == "u") return upperText(result);
  if (caseOption == "l") return lowerText(result);
  if (caseOption == "ful" || caseOption == "fu") {
    size_t first = firstLength(result);
    std::string rest = result.substr(first);
    return upperText(result.substr(0, first)) + (caseOption == "ful" ? lowerText(rest) : rest);
  }
  return result;
}

}  // namespace com::corvanta::vexil
