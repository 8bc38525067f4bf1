/*
 * Copies printable ASCII and whole valid UTF-8 sequences as they are and escapes other bytes
 * singly, so decoding starts afresh at the next byte.
 */
#include "vellum/core/Quote.h"

#include <utf8proc.h>

namespace vellum::core {

std::string Quote::bytes(std::string_view bytes, size_t limit) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  size_t at = 0;
  while (at < bytes.size() && at < limit) {
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      ++at;
      continue;
    }
    if (c >= 0x80) {
      utf8proc_int32_t cp = 0;
      const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(bytes.data() + at),
                                      static_cast<utf8proc_ssize_t>(bytes.size() - at), &cp);
      // C1 controls are control characters too.
      if (n > 0 && !(cp >= 0x80 && cp < 0xa0)) {
        out.append(bytes.substr(at, static_cast<size_t>(n)));
        at += static_cast<size_t>(n);
        continue;
      }
    }
    // A newline gives \x0a; C2 80, a C1 control, gives \xc2 and then \x80, as a lone 80 does not
    // decode.
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
    ++at;
  }
  // A sequence begun before the limit is copied whole, so `at` may end past it.
  if (at < bytes.size()) out += "...";
  return out;
}

}  // namespace vellum::core
