/*
 * Converts ASCII letter case and parses integers with a success flag.
 */
#include "vexil/Conventions.h"

namespace com::corvanta::vexil {

std::string Conventions::lower(std::string_view text) {
  std::string out(text);
  // Bytes outside the ASCII letters, such as those of UTF-8 sequences, pass through unchanged.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string Conventions::upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool Conventions::readInt(std::optional<std::string_view> text, int32_t& out) {
  bool ok = false;
  int32_t value = vellum::core::Num::parseInt(orEmpty(text), &ok);
  // Written only on success, so a caller's preset default survives bad text.
  if (ok) out = value;
  return ok;
}

}  // namespace com::corvanta::vexil
