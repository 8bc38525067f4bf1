// The AngelCode XML bitmap-font reader over one description.
#include "FuzzSupport.h"
#include "kite/graphics/frames/KtBitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kite::graphics::frames::KtBitmapFont;
  fuzz::Sheet sheet;
  fuzz::guarded([&] {
    auto font = KtBitmapFont::fromAngelCode(sheet.graphic, fuzz::text(data, size));
    if (!font) return;
    fuzz::checkFrames(*font, 64, 64);
    // A null glyph is reported before its width is asked for; a width of 0 passes, a negative one
    // does not.
    for (const auto& [code, glyph] : font->charMap)
      if (!glyph || font->getCharWidth(code) < 0) fuzz::broken("a glyph without a frame");
    // Comes last, so the checks above see the font as the reader left it, without the border.
    font->addBorder(kite::math::KtPoint::get(1, 1));
  });
  return 0;
}
