/*
 * Reads integers for the game's parsers, leaving `out` untouched whenever the answer is false.
 */
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

bool Conventions::readInt(std::optional<std::string_view> text, int32_t& out) {
  bool ok = false, past = false;
  int32_t value = vellum::core::Num::parseInt(orEmpty(text), &ok, &past);
  if (ok && !past) out = value;
  return ok && !past;
}

}  // namespace com::corvanta::vexil
