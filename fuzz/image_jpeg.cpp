// JPEG decoding through BitmapData.
#include <cstring>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vellum::display::BitmapData;
  fuzz::guarded([&] {
    auto bitmap = BitmapData::fromBytes(std::vector<uint8_t>(data, data + size));
    if (!bitmap) return;
    const int32_t w = bitmap->width(), h = bitmap->height();
    if (w < 1 || h < 1 || w > BitmapData::MAX_DIMENSION || h > BitmapData::MAX_DIMENSION ||
        int64_t(w) * h > BitmapData::MAX_PIXELS)
      fuzz::broken("a decoded bitmap outside the bitmap limits");
    // Touches the first and the last pixel, which must both be there.
    volatile uint32_t corners = bitmap->getPixel32(0, 0) ^ bitmap->getPixel32(w - 1, h - 1);
    (void)corners;
  });
  return 0;
}
