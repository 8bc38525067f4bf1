/*
 * Each loop picks the header's per-character overload, since c is a char, and changes the copy in
 * place.
 */
#include "vellum/core/Ascii.h"

namespace vellum::core {

std::string Ascii::lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

std::string Ascii::upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper(c);
  return out;
}

}  // namespace vellum::core
