// The display demo's input scripts: the input is the script's text. A script is read whole,
// every step within the reader's caps, or refused with its bad lines named by file and line.
// Anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tools/display-demo/InputScript.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using displayDemo::InputScript;
  std::vector<std::string> errors;
  const auto script = InputScript::parse(fuzz::text(data, size), "fuzz.txt", errors);
  if (!script) {
    // Every report names the file; there are never more than the cap and one count.
    if (errors.empty() || errors.size() > InputScript::MAX_ERRORS + 1) std::abort();
    for (const std::string& error : errors)
      if (!error.starts_with("fuzz.txt")) std::abort();
    return 0;
  }
  if (!errors.empty()) std::abort();
  int64_t last = 0;
  for (const InputScript::Step& step : script->steps()) {
    if (step.frame < last || step.frame > InputScript::MAX_FRAME) std::abort();
    last = step.frame;
    if (step.x < -InputScript::MAX_COORDINATE || step.x > InputScript::MAX_COORDINATE ||
        step.y < -InputScript::MAX_COORDINATE || step.y > InputScript::MAX_COORDINATE)
      std::abort();
    if (step.text.size() > InputScript::MAX_TEXT_BYTES) std::abort();
    const bool pad = step.kind == InputScript::Kind::PAD_BUTTON ||
                     step.kind == InputScript::Kind::PAD_AXIS;
    if (pad && (step.control < 0 || !(step.value >= -1 && step.value <= 1))) std::abort();
  }
  return 0;
}
