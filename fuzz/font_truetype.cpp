// TrueType font data over arbitrary bytes, as a font asset loads it: the face and its family
// name, metrics and kerning at two sizes, and glyphs rendered (plain and with the synthetic
// styles) into a glyph cache of a small budget. Loading gives a face or none, never a crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "loom/text/Font.h"
#include "loom/text/FontFace.h"
#include "loom/text/GlyphCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  (void)loom::text::Font::readFamilyName(bytes);
  auto font = loom::text::Font::fromBytes(std::move(bytes));
  if (!font || !font->src()) return 0;
  loom::text::FontFace& face = *font->src();
  (void)face.hasKerning();
  loom::text::GlyphCache cache(256 * 1024);
  for (int32_t pixels : {12, 40}) {
    (void)face.metrics(pixels);
    uint32_t previous = 0;
    for (char32_t c : {U'A', U'g', U'W', U'é', U'€', U'\u4E00', U'\U0001F600'}) {
      const uint32_t glyph = face.glyphIndex(c);
      if (previous) (void)face.kerning(pixels, previous, glyph);
      previous = glyph;
      for (int style = 0; style < 3; ++style) cache.get(face, pixels, glyph, style == 1, style == 2);
    }
  }
  return 0;
}
