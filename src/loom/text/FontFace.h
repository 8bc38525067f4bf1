#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "vellum/core/Ref.h"

namespace loom::text {

namespace detail {
struct FreeTypeLibrary;
}

// Vertical metrics of a face at one size, in whole pixels.
struct FaceMetrics {
  int32_t ascent = 0;             // above the baseline
  int32_t descent = 0;            // below the baseline, positive
  int32_t underlinePosition = 1;  // top of the underline, below the baseline
  int32_t underlineThickness = 1;
};

// Loaded font data: the file's bytes and the FreeType face made from them. A font's glyph
// source; shared by every font and layout that uses it and freed with the last of them, and
// one a font's data while any holds it, so the glyphs cached by face are rendered once.
class FontFace {
  struct Token {};

 public:
  // Null when FreeType cannot read the data as a font; the living face of the same bytes
  // when there is one.
  static vellum::core::Ref<FontFace> fromBytes(std::vector<uint8_t> bytes);

  // The family name and style a face made from the bytes has; none when fromBytes would give
  // null. Safe on any thread (a FreeType library of the thread's own reads the bytes).
  struct Style {
    std::string family;
    bool bold = false;
    bool italic = false;
  };
  static std::optional<Style> readStyle(const std::vector<uint8_t>& bytes);

  FontFace(Token, std::shared_ptr<detail::FreeTypeLibrary> library, std::vector<uint8_t> bytes);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Unique for the process, so caches never confuse a freed face with a new one.
  uint64_t id() const { return _id; }
  const std::string& familyName() const { return _familyName; }
  const std::string& styleName() const { return _styleName; }
  bool bold() const { return _bold; }
  bool italic() const { return _italic; }
  bool hasKerning() const;
  const std::vector<uint8_t>& bytes() const { return _bytes; }

  // 0, the font's replacement glyph (.notdef), when the face has none for the code point.
  uint32_t glyphIndex(char32_t codePoint) const;
  // A size in pixels as the face takes it: in 64ths of a pixel, so a text scaled to a window
  // is drawn at its own size, not the whole size below it; 0 for none.
  static int32_t size64(double pixelSize);
  // Makes `pixelSize` (pixels, a fraction kept to a 64th) the face's current size; false when
  // the face has no such size.
  bool selectSize(double pixelSize);
  FaceMetrics metrics(double pixelSize);
  // Horizontal kerning between two glyphs, in pixels: grid-fitted at a whole size.
  double kerning(double pixelSize, uint32_t left, uint32_t right);

  FT_Face ftFace() const { return _face; }

 private:
  std::shared_ptr<detail::FreeTypeLibrary> _library;  // outlives the face
  std::vector<uint8_t> _bytes;                        // FreeType reads from these in place
  FT_Face _face = nullptr;
  uint64_t _id = 0;
  int32_t _currentSize = 0;  // in 64ths of a pixel
  std::string _familyName;
  std::string _styleName;
  bool _bold = false;
  bool _italic = false;
  std::unordered_map<int32_t, FaceMetrics> _metrics;  // by size in 64ths of a pixel
};

}  // namespace loom::text
