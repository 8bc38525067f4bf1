// The restart hand-over "reboot.json" over arbitrary bytes: a hand-over whose slot is -1 or 1
// to 3 and whose music position is a finite number, or none; no exception may pass (the
// reader itself catches the JSON errors), and a crash is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "vexil/screens/State_Init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::State_Init;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto r = State_Init::parseReboot(text);
  if (r) {
    if (r->save != -1 && (r->save < 1 || r->save > 3)) __builtin_trap();
    if (!std::isfinite(r->musicPos) || r->musicPos < 0) __builtin_trap();
  }
  return 0;
}
