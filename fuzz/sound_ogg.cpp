// Ogg Vorbis bytes through the platform's sound decoding, as a sound's play does it (its own
// corpus; the decoding body is shared).
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::decodeSound(data, size);
  return 0;
}
