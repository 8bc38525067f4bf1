#pragma once

#include <string>
#include <string_view>

namespace vellum::core {

// The system's one case change for identifiers, tags, file kinds and other machine texts:
// byte-wise, only A-Z and a-z change, so the result never depends on the process's locale
// and the bytes of non-ASCII characters pass untouched. Texts shown to the player change
// case over whole characters elsewhere (utf8proc).
struct Ascii {
  static constexpr char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  static constexpr char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  static std::string lower(std::string_view text);
  static std::string upper(std::string_view text);
};

}  // namespace vellum::core
