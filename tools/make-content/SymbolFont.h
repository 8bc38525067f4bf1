#pragma once

#include <cstdint>
#include <vector>

namespace symbolFont {

// The cutscene's symbol face "Glagolitsa" as a TrueType file: every printable ASCII character
// (and the Latin-1 letters) is a runic sign of straight strokes drawn here, each character its
// own sign; a space is empty. The same bytes at every run.
std::vector<uint8_t> bytes();

}  // namespace symbolFont
