// The XNA bitmap-font scan. The input is a picture and the letters: two bytes give the
// sheet's size (1 to 64 a side), one the region's turn and the background flag, then one byte
// per pixel picks one of four colours, and what is left is the letters (UTF-8).
#include "FuzzSupport.h"
#include "kite/graphics/frames/KtBitmapFont.h"
#include "kite/graphics/frames/KtImageFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kite::graphics::frames::KtAtlasFrames;
  using kite::graphics::frames::KtBitmapFont;
  if (size < 3) return 0;
  const int32_t width = 1 + data[0] % 64;
  const int32_t height = 1 + data[1] % 64;
  const int32_t angle = (data[2] & 3) == 1 ? 90 : (data[2] & 3) == 2 ? -90 : 0;
  const uint32_t background = (data[2] & 4) ? 0xFF000000u : 0u;
  static const uint32_t COLOURS[4] = {0xFF000000u, 0xFFFFFFFFu, 0x80FF0000u, 0x00000000u};
  size_t at = 3;
  fuzz::Sheet sheet(width, height);
  auto& bitmap = *sheet.graphic->bitmap;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width && at < size; ++x) bitmap.setPixel32(x, y, COLOURS[data[at++] & 3]);
  std::optional<std::string> letters;
  if (at < size) letters = fuzz::text(data + at, size - at);
  fuzz::guarded([&] {
    vellum::core::Ref<kite::graphics::frames::KtFrame> region;
    if (angle == 0) {
      region = sheet.graphic->get_imageFrame()->get_frame();
    } else {
      // A turned region of the sheet, as an atlas gives it.
      auto atlas = vellum::core::make<KtAtlasFrames>(sheet.graphic);
      region = atlas->addClippedFrame(0, 0, width, height, height, width, 0, 0, "region", angle);
    }
    auto font = KtBitmapFont::fromXNA(region, letters, background);
    if (!font) return;
    fuzz::checkFrames(*font, width, height);
  });
  return 0;
}
