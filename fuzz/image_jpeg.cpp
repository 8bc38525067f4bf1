// JPEG decoding through BitmapData (its own corpus; the decoding body is shared).
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::decodeImage(data, size);
  return 0;
}
