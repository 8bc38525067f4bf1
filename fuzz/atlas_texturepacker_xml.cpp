// The TexturePackerXml atlas reader over one description.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::readAtlas(data, size, &kite::graphics::frames::KtAtlasFrames::fromTexturePackerXml);
  return 0;
}
